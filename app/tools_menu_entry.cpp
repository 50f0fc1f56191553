#include "app/tools_menu_entry.h"

#include <QSettings>

#include <memory>

namespace kez {

namespace {

// The values of the entry, in the order they are written. A null text stands
// for the program path given to write().
struct ToolsMenuValue {
    const char* name;
    const char* text;
};

constexpr ToolsMenuValue kValues[] = {
    {"ExePath", nullptr},
    {"MenuText", "KEZ Editor"},
    {"StatusBarText", "Launch KEZ Editor"},
    {"Type", "Generic"},
};

std::unique_ptr<QSettings> openSettings(const QString& iniFile)
{
    // The native format keeps the entry where the sequencer looks on each
    // platform: the registry on Windows, a .conf file under the system-wide
    // configuration folder elsewhere.
    if (iniFile.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::SystemScope,
                                           QStringLiteral("Quavermill Music Software"), QStringLiteral("Tools Menu"));
    return std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
}

}  // namespace

ToolsMenuEntry::ToolsMenuEntry() = default;

ToolsMenuEntry::ToolsMenuEntry(const QString& iniFile) : m_iniFile(iniFile)
{
}

bool ToolsMenuEntry::write(const QString& exePath) const
{
    const auto settings = openSettings(m_iniFile);
    // isWritable() also makes the missing folders, as creating the key would.
    if (!settings->isWritable())
        return false;
    settings->beginGroup(group());
    for (const ToolsMenuValue& v : kValues)
        settings->setValue(QString::fromLatin1(v.name), v.text ? QString::fromLatin1(v.text) : exePath);
    settings->endGroup();
    // The file is replaced as a whole, so a failed write leaves the old entry.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

QString ToolsMenuEntry::fileName() const
{
    return openSettings(m_iniFile)->fileName();
}

}  // namespace kez
