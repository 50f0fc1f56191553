#include "app/profile_store.h"

#include "app/window_placement.h"
#include "resources/command_ids.h"
#include "view/user_prompts.h"

#include <QDir>
#include <QSettings>

namespace kez {

namespace {

struct EntryInfo {
    ProfileEntry entry;
    const char* section;
    const char* name;
    QMetaType::Type kind;
    QVariant defaultValue;
};

const EntryInfo& info(ProfileEntry e)
{
    static const EntryInfo table[] = {
        {ProfileEntry::StartupOption, "Settings", "Startup Option", QMetaType::Int, 0},
        {ProfileEntry::ScriptFolder, "Settings", "Script Folder", QMetaType::QString, QStringLiteral("*.kez")},
        {ProfileEntry::ExeLocation, "Settings", "Exe Location", QMetaType::QString, QString()},
        {ProfileEntry::WindowPos, "Settings", "WindowPos", QMetaType::QString, QString()},
        {ProfileEntry::WindowState, "Settings", "Window State", QMetaType::Int, show_mode::Maximized},
        {ProfileEntry::ModifiedMarker, "Settings", "Modified Marker", QMetaType::Int, 1},
        {ProfileEntry::WatchFiles, "Settings", "Watch Files", QMetaType::Int, 1},
        {ProfileEntry::ScriptFont, "Settings", "Script Font", QMetaType::QString, QStringLiteral("DejaVu Sans Mono")},
        {ProfileEntry::ScriptFontSize, "Settings", "Script Font Size", QMetaType::Int, 10},
        {ProfileEntry::ScriptZoom, "Settings", "Script Zoom", QMetaType::Int, 0},
        {ProfileEntry::AutoCompletion, "Settings", "Auto Completion", QMetaType::Int, 1},
        {ProfileEntry::CallHint, "Settings", "Call Hint", QMetaType::Int, 1},
        {ProfileEntry::CheckAsYouType, "Settings", "Check As You Type", QMetaType::Int, 1},
        {ProfileEntry::FaultsPanel, "Settings", "Faults Panel", QMetaType::Int, 0},
        {ProfileEntry::LineNumbers, "Settings", "Line Numbers", QMetaType::Int, 1},
        {ProfileEntry::SyntaxColouring, "Settings", "Syntax Colouring", QMetaType::Int, 1},
        {ProfileEntry::LineEndNotice, "Settings", "Line End Notice", QMetaType::Int, 1},
    };
    for (const EntryInfo& i : table)
        if (i.entry == e)
            return i;
    Q_UNREACHABLE();
}

const char* const kRecentSection = "Recent File List";

QString key(const char* section, const QString& name)
{
    return QString::fromLatin1(section) + u'/' + name;
}

// A text entry as stored. The settings file keeps this program's texts in
// quotes; one written by hand without them, such as
// WindowPos=0,1,-1,-1,-1,-1,50,60,450,360, is read as a list at its commas,
// which are put back (spaces around them are lost).
QString textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

}  // namespace

ProfileStore::ProfileStore()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Velloway"), QStringLiteral("KEZ Editor")))
{
}

ProfileStore::ProfileStore(const QString& iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

ProfileStore::~ProfileStore() = default;

QString ProfileStore::section(ProfileEntry e)
{
    return QString::fromLatin1(info(e).section);
}

QString ProfileStore::name(ProfileEntry e)
{
    return QString::fromLatin1(info(e).name);
}

QVariant ProfileStore::defaultValue(ProfileEntry e)
{
    return info(e).defaultValue;
}

QString ProfileStore::readString(ProfileEntry e) const
{
    const EntryInfo& i = info(e);
    return textOf(m_settings->value(key(i.section, QString::fromLatin1(i.name)), i.defaultValue));
}

int ProfileStore::readInt(ProfileEntry e) const
{
    return readInt(e, info(e).defaultValue.toInt());
}

int ProfileStore::readInt(ProfileEntry e, int fallback) const
{
    const EntryInfo& i = info(e);
    bool ok = false;
    const int v = m_settings->value(key(i.section, QString::fromLatin1(i.name))).toInt(&ok);
    // A missing or unreadable entry counts as missing.
    return ok ? v : fallback;
}

void ProfileStore::write(ProfileEntry e, const QString& value)
{
    const EntryInfo& i = info(e);
    m_settings->setValue(key(i.section, QString::fromLatin1(i.name)), value);
}

void ProfileStore::write(ProfileEntry e, int value)
{
    const EntryInfo& i = info(e);
    m_settings->setValue(key(i.section, QString::fromLatin1(i.name)), value);
}

QStringList ProfileStore::recentFiles() const
{
    QStringList files;
    for (int n = 1; n <= cmd::RecentFileCount; ++n) {
        const QString f = textOf(m_settings->value(key(kRecentSection, QStringLiteral("File%1").arg(n))));
        if (!f.isEmpty())
            files << f;
    }
    return files;
}

void ProfileStore::writeRecentFiles(const QStringList& files)
{
    for (int n = 1; n <= cmd::RecentFileCount; ++n) {
        const QString k = key(kRecentSection, QStringLiteral("File%1").arg(n));
        if (n <= files.size())
            m_settings->setValue(k, files.at(n - 1));
        else
            m_settings->remove(k);
    }
}

QString ProfileStore::lastFile() const
{
    return textOf(m_settings->value(key(kRecentSection, QStringLiteral("File1")), QStringLiteral("*.kez")));
}

bool ProfileStore::sync()
{
    // A malformed line read from the file is a format error, not a failure
    // to write.
    m_settings->sync();
    return m_settings->status() != QSettings::AccessError;
}

void ProfileStore::syncOrReport(UserPrompts& prompts)
{
    if (sync())
        return;
    prompts.messageBox(QStringLiteral("Cannot save the settings in %1.\n\nThe file cannot be written.")
                           .arg(QDir::toNativeSeparators(m_settings->fileName())),
                       UserPrompts::Buttons::Ok, UserPrompts::Icon::Warning);
}

}  // namespace kez
