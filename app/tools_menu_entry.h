#pragma once
// The editor's entry in the Tools menu of the Quavermill sequencer, which
// the sequencer reads to offer "KEZ Editor" among its tools. It lives in the
// system-wide settings of organisation "Quavermill Music Software",
// application "Tools Menu", group "KEZ Editor" (on Windows that is the
// local-machine registry key SOFTWARE\Quavermill Music Software\Tools Menu,
// subkey "KEZ Editor"), four string values. The entry's name is fixed: an
// existing entry is overwritten, never searched for or numbered.

#include <QString>

namespace kez {

class ToolsMenuEntry {
public:
    // The system-wide settings the sequencer reads.
    ToolsMenuEntry();
    // An INI file in place of them (tests).
    explicit ToolsMenuEntry(const QString& iniFile);

    // Writes "ExePath" (exePath), "MenuText", "StatusBarText" and "Type",
    // creating what is missing and overwriting what is there. Returns false
    // when the location cannot be written (writing there usually needs
    // administrator rights); nothing is written then.
    bool write(const QString& exePath) const;

    // The file the entry is kept in.
    QString fileName() const;

    static QString group() { return QStringLiteral("KEZ Editor"); }

private:
    QString m_iniFile;  // empty: the system-wide settings
};

}  // namespace kez
