#include "app/kez_editor_doc.h"

#include "app/app_services.h"
#include "app/profile_store.h"
#include "app/script_file_writer.h"
#include "app/script_prefetch.h"
#include "app/sentence.h"
#include "app/user_folders.h"
#include "resources/command_ids.h"
#include "textcore/line_ends.h"
#include "textcore/text_file_reader.h"
#include "view/kez_editor_view.h"
#include "view/user_prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace {

const QString kScriptFilter = QStringLiteral("KEZ Scripts (*.kez)");
const QString kScriptSuffix = QStringLiteral("kez");

// Where an in-place save keeps the old bytes until the new ones are written.
std::string backupFolder()
{
    const QString folder = kez::userCacheFolder();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    return QFile::encodeName(folder).toStdString();
}

void reportFileError(kez::UserPrompts& prompts, const QString& format, const QString& path, const QString& reason)
{
    prompts.messageBox(format.arg(QDir::toNativeSeparators(path), reason), kez::UserPrompts::Buttons::Ok,
                       kez::UserPrompts::Icon::Error);
}

// When the memory for a file cannot be had.
const char* const kTooLargeToOpen = "The file is too large to open.";

// The Save dialog until it gives a file. A name holding a wildcard (the
// dialog starts with "*.kez") is a pattern for the list of files, not a file
// to write: the dialog shows again in that folder with that pattern. A name
// typed without an extension gets ".kez", whatever the dialog answered.
QString askSaveFileName(kez::UserPrompts& prompts, kez::UserPrompts::FileDialog dialog)
{
    for (;;) {
        QString path = prompts.saveFileName(dialog);
        if (path.isEmpty())
            return {};
        const QFileInfo chosen(path);
        if (!chosen.fileName().contains(u'*') && !chosen.fileName().contains(u'?')) {
            if (chosen.suffix().isEmpty())
                path += QStringLiteral(".kez");
            return path;
        }
        dialog.initialName = path;
    }
}

// The dialog's file title: the name without folder and extension.
QString fileTitle(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

// Reads the whole file at path as a script's text, its lines indexed as it
// is read; the reason when it cannot.
std::optional<QString> readScriptText(const QString& path, kez::TextSnapshot& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kez::asSentence(file.errorString());
    kez::TextLoad load = kez::readTextFrom(file.handle());
    switch (load.status) {
    case kez::TextLoadStatus::Loaded:
        text = std::move(load.text);
        return std::nullopt;
    case kez::TextLoadStatus::TooLarge:
        return QStringLiteral("The file is too large for the editor.");
    case kez::TextLoadStatus::OutOfMemory:
        return QString::fromLatin1(kTooLargeToOpen);
    case kez::TextLoadStatus::ReadError:
        break;
    }
    return kez::asSentence(qt_error_string(load.error));
}

}  // namespace

CKEZEditorDoc::CKEZEditorDoc(kez::AppServices& services, QObject* parent)
    : QObject(parent), m_services(services)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &CKEZEditorDoc::CheckDisk);
    // A file replaced or removed drops out of the watch; its folder tells
    // when it comes back.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &CKEZEditorDoc::CheckDisk);
}

CKEZEditorDoc::~CKEZEditorDoc()
{
    if (m_pView && m_pView->m_pDocument == this)
        m_pView->m_pDocument = nullptr;
}

void CKEZEditorDoc::AttachView(CKEZEditorView* view)
{
    m_pView = view;
    if (!view)
        return;
    view->m_pDocument = this;
    connect(view, &kez::EditControl::modificationChanged, this, &CKEZEditorDoc::modifiedChanged);
}

// -------------------------------------------------------------- file state

void CKEZEditorDoc::SetPathName(const QString& path, bool addToRecent)
{
    m_strPathName = QFileInfo(path).absoluteFilePath();
    emit pathNameChanged(m_strPathName);
    SetTitle(fileTitle(m_strPathName));
    if (addToRecent)
        emit recentFileUsed(m_strPathName);
}

void CKEZEditorDoc::SetTitle(const QString& title)
{
    if (title == m_strTitle)
        return;
    m_strTitle = title;
    emit titleChanged(m_strTitle);
}

bool CKEZEditorDoc::IsModified() const
{
    return m_pView && m_pView->isModified();
}

void CKEZEditorDoc::SetModifiedFlag(bool modified)
{
    if (m_pView)
        m_pView->setModified(modified);
}

// --------------------------------------------------------------- new, open

bool CKEZEditorDoc::OnNewDocument()
{
    if (!m_pView)
        return false;
    m_pView->clearText();
    m_strPathName.clear();
    m_bNewFile = true;
    return true;
}

bool CKEZEditorDoc::OnOpenDocument(const QString& path)
{
    if (!m_pView)
        return false;
    // A pipe or a device would block the editor, or never end.
    if (const QFileInfo info(path); info.exists() && !info.isFile() && !info.isDir()) {
        reportFileError(*m_services.prompts, QStringLiteral("Cannot open %1.\n\n%2"), path,
                        QStringLiteral("It is not a file."));
        return false;
    }
    // The file as it was before reading it: a change made while it is read
    // counts as a change from elsewhere when the script is saved.
    NoteDiskState(path);
    const auto opened = [&](bool bareLineFeeds) {
        SetPathName(path, true);
        WatchFile();
        if (bareLineFeeds)
            emit bareLineFeedsFound();
        return true;
    };
    // The script named at start-up may have been read while the windows
    // were being built; it is used when the file is still as it was read.
    if (const std::optional<kez::TextSnapshot> read = kez::takePrefetchedScript(path, m_nDiskSize, m_diskTime)) {
        if (m_pView->setText(*read))
            return opened(read->hasBareLineFeeds());
    }
    kez::TextSnapshot text;
    if (const auto reason = readScriptText(path, text)) {
        reportFileError(*m_services.prompts, QStringLiteral("Cannot open %1.\n\n%2"), path, *reason);
        return false;
    }
    if (!m_pView->setText(text)) {
        reportFileError(*m_services.prompts, QStringLiteral("Cannot open %1.\n\n%2"), path,
                        QString::fromLatin1(kTooLargeToOpen));
        return false;
    }
    return opened(text.hasBareLineFeeds());
}

// -------------------------------------------------------------------- save

bool CKEZEditorDoc::OnSaveDocument(const QString& path)
{
    if (!m_pView || !MayReplaceOnDisk(path))
        return false;
    const std::string bytes = m_pView->bytes();
    const kez::ScriptWriteResult written =
        kez::writeScriptFile(QFile::encodeName(path).toStdString(), bytes, backupFolder());
    if (!written.ok) {
        reportFileError(*m_services.prompts, QStringLiteral("Cannot save %1.\n\n%2"), path,
                        QString::fromLocal8Bit(written.reason));
        return false;
    }
    NoteDiskState(path);
    WatchFile();
    m_pView->setModified(false);
    return true;
}

void CKEZEditorDoc::NoteDiskState(const QString& path)
{
    const QFileInfo info(path);
    m_strDiskPath = info.absoluteFilePath();
    m_diskTime = info.lastModified();
    m_nDiskSize = info.exists() ? info.size() : -1;
    m_nToldSize = -2;
}

void CKEZEditorDoc::WatchFile()
{
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    if (!watched.isEmpty())
        m_watcher.removePaths(watched);
    if (m_strDiskPath.isEmpty())
        return;
    if (QFileInfo::exists(m_strDiskPath))
        m_watcher.addPath(m_strDiskPath);
    m_watcher.addPath(QFileInfo(m_strDiskPath).absolutePath());
}

void CKEZEditorDoc::CheckDisk()
{
    if (!m_services.watchFiles || m_strDiskPath.isEmpty()
        || m_strDiskPath != QFileInfo(m_strPathName).absoluteFilePath())
        return;
    const QFileInfo now(m_strDiskPath);
    const bool exists = now.exists();
    if (exists && !m_watcher.files().contains(m_strDiskPath))
        m_watcher.addPath(m_strDiskPath);
    const QDateTime time = exists ? now.lastModified() : QDateTime();
    const qint64 size = exists ? now.size() : -1;
    // As it was read or saved here (our own save), or as last told.
    if ((time == m_diskTime && size == m_nDiskSize) || (time == m_toldTime && size == m_nToldSize))
        return;
    m_toldTime = time;
    m_nToldSize = size;
    emit diskFileChanged(exists);
}

bool CKEZEditorDoc::ReloadFromDisk()
{
    if (!m_pView || m_strPathName.isEmpty())
        return false;
    NoteDiskState(m_strPathName);
    kez::TextSnapshot text;
    if (const auto reason = readScriptText(m_strPathName, text)) {
        reportFileError(*m_services.prompts, QStringLiteral("Cannot open %1.\n\n%2"), m_strPathName, *reason);
        return false;
    }
    std::string bytes;
    try {
        bytes = text.text();
    } catch (const std::bad_alloc&) {
        reportFileError(*m_services.prompts, QStringLiteral("Cannot open %1.\n\n%2"), m_strPathName,
                        QString::fromLatin1(kTooLargeToOpen));
        return false;
    }
    m_pView->setSel(0, -1);
    m_pView->replaceSel(bytes, true);
    m_pView->setSel(0, 0);
    m_pView->setModified(false);
    WatchFile();
    return true;
}

void CKEZEditorDoc::KeepOwnText()
{
    if (!m_strDiskPath.isEmpty() && !QFileInfo::exists(m_strDiskPath))
        SetModifiedFlag(true);
}

void CKEZEditorDoc::ConvertLineEnds()
{
    if (!m_pView)
        return;
    if (!m_pView->snapshot().hasBareLineFeeds())
        return;
    const std::string bytes = m_pView->bytes();
    const std::string converted = kez::withCrLfLineEnds(bytes);
    m_pView->setSel(0, -1);
    m_pView->replaceSel(converted, true);
    m_pView->setSel(0, 0);
}

bool CKEZEditorDoc::MayReplaceOnDisk(const QString& path) const
{
    const QFileInfo now(path);
    if (now.absoluteFilePath() != m_strDiskPath || !now.exists()
        || (now.lastModified() == m_diskTime && now.size() == m_nDiskSize))
        return true;
    return m_services.prompts->messageBox(QStringLiteral("%1 has been changed since it was opened or saved here.\n\n"
                                                         "Save over it?")
                                              .arg(QDir::toNativeSeparators(path)),
                                          kez::UserPrompts::Buttons::YesNo, kez::UserPrompts::Icon::Warning)
           == kez::UserPrompts::Answer::Yes;
}

QString CKEZEditorDoc::ScriptDialogInitialName() const
{
    return m_services.profile().readString(kez::ProfileEntry::ScriptFolder) + QStringLiteral("*.kez");
}

QString CKEZEditorDoc::RunScriptSaveDialog() const
{
    kez::UserPrompts::FileDialog dialog;
    dialog.initialName = ScriptDialogInitialName();
    dialog.filter = kScriptFilter;
    dialog.defaultSuffix = kScriptSuffix;
    return askSaveFileName(*m_services.prompts, dialog);
}

void CKEZEditorDoc::OnFileSaveAs()
{
    const QString path = RunScriptSaveDialog();
    if (path.isEmpty())
        return;
    OnSaveDocument(path);
    SetPathName(path, true);
    SetTitle(fileTitle(path));
}

void CKEZEditorDoc::OnFileSave()
{
    if (m_bNewFile) {
        const QString path = RunScriptSaveDialog();
        if (path.isEmpty())
            return;
        m_bNewFile = false;
        OnSaveDocument(path);
        SetPathName(path, true);
        SetTitle(fileTitle(path));
        return;
    }
    OnSaveDocument(m_strPathName);
}

bool CKEZEditorDoc::SaveModified()
{
    if (!IsModified())
        return true;
    const auto answer = m_services.prompts->messageBox(QStringLiteral("Save changes to %1?").arg(m_strTitle),
                                                       kez::UserPrompts::Buttons::YesNoCancel,
                                                       kez::UserPrompts::Icon::Warning);
    if (answer == kez::UserPrompts::Answer::No)
        return true;
    if (answer != kez::UserPrompts::Answer::Yes)
        return false;
    QString path = m_strPathName;
    if (path.isEmpty()) {
        // A script without a file yet: the Save As dialog, proposing the title
        // with the extension.
        kez::UserPrompts::FileDialog dialog;
        dialog.initialName = m_strTitle + QStringLiteral(".kez");
        dialog.filter = kScriptFilter;
        dialog.defaultSuffix = kScriptSuffix;
        path = askSaveFileName(*m_services.prompts, dialog);
        if (path.isEmpty())
            return false;
    }
    if (!OnSaveDocument(path))
        return false;
    if (path != m_strPathName)
        SetPathName(path, true);
    return true;
}

// ---------------------------------------------------------------- commands

bool CKEZEditorDoc::onCommand(int id)
{
    switch (id) {
    case kez::cmd::Save: OnFileSave(); return true;
    case kez::cmd::SaveAs: OnFileSaveAs(); return true;
    default: return false;
    }
}

bool CKEZEditorDoc::onUpdateCommand(int id, kez::CommandState& state)
{
    switch (id) {
    case kez::cmd::Save: state.enabled = IsModified(); return true;
    case kez::cmd::SaveAs: state.enabled = true; return true;
    default: return false;
    }
}
