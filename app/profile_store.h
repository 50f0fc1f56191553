#pragma once
// The per-user profile store: every entry the program keeps, with its section,
// name, kind and default, over QSettings (organisation "Velloway",
// application "KEZ Editor"). Every other class reads and writes its settings
// through this one.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

namespace kez {

class UserPrompts;

enum class ProfileEntry {
    StartupOption,  // "Settings" / "Startup Option", integer, default 0
    ScriptFolder,   // "Settings" / "Script Folder", string, default "*.kez"
    ExeLocation,    // "Settings" / "Exe Location", string, default empty
    WindowPos,      // "Settings" / "WindowPos", string, default empty
    WindowState,    // "Settings" / "Window State", show_mode::Normal or Maximized, default: the caller's current state
    ModifiedMarker, // "Settings" / "Modified Marker", integer 0 or 1, default 1: "*" after a modified script's name
    WatchFiles,     // "Settings" / "Watch Files", integer 0 or 1, default 1: tell when an open script's file changes
    ScriptFont,     // "Settings" / "Script Font", string, default "DejaVu Sans Mono"
    ScriptFontSize, // "Settings" / "Script Font Size", integer points, default 10
    ScriptZoom,     // "Settings" / "Script Zoom", integer points added by zooming, default 0
    FaultsPanel,    // "Settings" / "Faults Panel", integer 0 or 1, default 0: the Faults dock shown
    LineNumbers,    // "Settings" / "Line Numbers", integer 0 or 1, default 1: the line-number gutter shown
    // The Editor Options switches (editor_options.h), integers 0 or 1:
    AutoCompletion, // "Settings" / "Auto Completion", default 1: the completion list opens after "("
    CallHint,       // "Settings" / "Call Hint", default 1: the call's form near the caret
    CheckAsYouType, // "Settings" / "Check As You Type", default 1: faults marked while typing
    SyntaxColouring, // "Settings" / "Syntax Colouring", default 1: the words coloured by their class
    LineEndNotice,  // "Settings" / "Line End Notice", default 1: the bar offering to convert LF line ends
};

class ProfileStore {
public:
    // The user's profile.
    ProfileStore();
    // A profile kept in the given INI file (tests).
    explicit ProfileStore(const QString& iniFile);
    ~ProfileStore();

    static QString section(ProfileEntry e);
    static QString name(ProfileEntry e);
    // The table's default; WindowState has none of its own (see readInt).
    static QVariant defaultValue(ProfileEntry e);

    QString readString(ProfileEntry e) const;
    // fallback replaces the table's default (WindowState passes the current state).
    int readInt(ProfileEntry e) const;
    int readInt(ProfileEntry e, int fallback) const;
    void write(ProfileEntry e, const QString& value);
    void write(ProfileEntry e, int value);

    // "Recent File List" / "File1" … "File8", the most recent first.
    QStringList recentFiles() const;
    void writeRecentFiles(const QStringList& files);
    // "Recent File List" / "File1", default "*.kez".
    QString lastFile() const;

    bool sync();  // false when the store could not be written
    // Writes the store; when it cannot be written, says so in a message box.
    void syncOrReport(UserPrompts& prompts);

    QSettings& settings() { return *m_settings; }

private:
    std::unique_ptr<QSettings> m_settings;
};

}  // namespace kez
