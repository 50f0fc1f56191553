#include "app/kez_editor_app.h"

#include "app/about_dialog.h"
#include "app/child_frame.h"
#include "app/crash_recovery.h"
#include "app/editor_options.h"
#include "app/kez_editor_doc.h"
#include "app/kez_editor_doc_template.h"
#include "app/main_frame.h"
#include "app/preferences_dialog.h"
#include "app/profile_store.h"
#include "app/script_font.h"
#include "app/single_instance.h"
#include "checker_ui/background_check.h"
#include "checker_ui/check_command.h"
#include "checker_ui/fault_commands.h"
#include "resources/command_ids.h"
#include "resources/pictures.h"
#include "view/dialog_runner.h"
#include "view/kez_editor_view.h"
#include "view/line_number_gutter.h"
#include "view/token_painter.h"
#include "view/user_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QDialog>
#include <QMenu>

using namespace kez;

namespace {

const char* const kNotAScript = "Cannot load %1.\n\nThis file is not a KEZ script.";

// Holds back the plain messages (Ok only) of opening several files and shows
// them as one at the end, so that a hand-over of many files that cannot be
// opened gives one message naming them all, not a box for each. Questions
// go to the user as they come.
class CollectedMessages final : public UserPrompts {
public:
    explicit CollectedMessages(ViewServices& services)
        : m_services(services), m_real(*services.prompts)
    {
        m_services.prompts = this;
    }
    ~CollectedMessages() override
    {
        m_services.prompts = &m_real;
        if (m_texts.isEmpty())
            return;
        // The first ones in full; a list of hundreds would not fit a screen.
        constexpr qsizetype kShown = 8;
        QStringList shown = m_texts.mid(0, kShown);
        if (m_texts.size() > kShown)
            shown << QStringLiteral("And %1 more.").arg(m_texts.size() - kShown);
        m_real.messageBox(shown.join(QStringLiteral("\n\n")), Buttons::Ok, m_icon);
    }
    CollectedMessages(const CollectedMessages&) = delete;
    CollectedMessages& operator=(const CollectedMessages&) = delete;

    Answer messageBox(const QString& text, Buttons buttons, Icon icon) override
    {
        if (buttons != Buttons::Ok)
            return m_real.messageBox(text, buttons, icon);
        m_texts << text;
        if (m_icon != Icon::Error)
            m_icon = icon;
        return Answer::Ok;
    }
    QString saveFileName(const FileDialog& dialog) override { return m_real.saveFileName(dialog); }
    QStringList openFileNames(const FileDialog& dialog, bool multiple) override
    {
        return m_real.openFileNames(dialog, multiple);
    }
    QString existingFolder(const QString& title, const QString& start) override
    {
        return m_real.existingFolder(title, start);
    }
    void beep() override { m_real.beep(); }

private:
    ViewServices& m_services;
    UserPrompts& m_real;
    QStringList m_texts;
    Icon m_icon = Icon::None;
};

}  // namespace

CKEZEditorApp::CKEZEditorApp(Options options)
    : m_options(options)
{
    // The script views' commands that live outside the view itself.
    addViewCommands(m_viewCommands);
    addCheckCommands(m_viewCommands);
    addFaultCommands(m_viewCommands);
    // Windows without an icon of their own, such as a message box shown before
    // the main window, show the program's.
    QApplication::setWindowIcon(kez::programIcon());
}

CKEZEditorApp::~CKEZEditorApp()
{
    m_services.popupMenus = {};
    if (m_pDocTemplate)
        m_pDocTemplate->CloseAllDocuments();
    m_pMainWnd.reset();
    m_pDocTemplate.reset();
    m_pRecovery.reset();
}

CKEZEditorApp::StartResult CKEZEditorApp::InitInstance(const QStringList& files, int nCmdShow)
{
    // One editor per user: a later start hands its files over and ends.
    if (m_options.singleInstance) {
        m_pSingleInstance = std::make_unique<SingleInstance>();
        if (m_pSingleInstance->start(files) == SingleInstance::Role::HandedOver)
            return StartResult::HandedOver;
        connect(m_pSingleInstance.get(), &SingleInstance::openRequested, this, [this](const QStringList& paths) {
            BringToFront();
            CollectedMessages oneMessage(m_services);
            for (const QString& path : paths)
                OpenDocumentFile(path);
        });
    }

    // The standard profile settings: the recent-file list first.
    ProfileStore& store = m_services.profile();
    m_recentFiles.readList(store);

    m_strLastFile = store.lastFile();
    m_nStartupOption = store.readInt(ProfileEntry::StartupOption);
    m_strScriptFolder = store.readString(ProfileEntry::ScriptFolder);
    m_strExeLocation = store.readString(ProfileEntry::ExeLocation);
    m_services.modifiedMarker = store.readInt(ProfileEntry::ModifiedMarker) != 0;
    readEditorSwitches(m_services, store);
    m_services.options.setLineNumbers(store.readInt(ProfileEntry::LineNumbers) != 0);
    m_services.checking.setAnalysisWanted(m_services.options.colouring());

    m_pDocTemplate = std::make_unique<CKEZEditorDocTemplate>(m_services);
    m_pDocTemplate->SetViewCommands(&m_viewCommands);
    connect(m_pDocTemplate.get(), &CKEZEditorDocTemplate::recentFileUsed, this,
            [this](const QString& path) { m_recentFiles.add(path); });
    // Every script is checked as you type (while the Preferences say so).
    connect(m_pDocTemplate.get(), &CKEZEditorDocTemplate::documentOpened, this, [this](CKEZEditorDoc* doc) {
        CKEZEditorView* view = doc->GetView();
        if (!view || BackgroundCheck::of(*view))
            return;
        auto* check = new BackgroundCheck(*view, m_services.checking);
        // The language in the view: the colours take the declared names
        // from each run of the check.
        auto* painter = new TokenPainter(*view);
        connect(check, &BackgroundCheck::analysed, painter, &TokenPainter::setAnalysis);
        new LineNumberGutter(*view);
        // The window came to the front before its check was there.
        if (m_pMainWnd)
            m_pMainWnd->WatchActiveScript();
    });
    if (m_options.crashRecovery) {
        m_pRecovery = std::make_unique<CrashRecovery>();
        connect(m_pDocTemplate.get(), &CKEZEditorDocTemplate::documentOpened, m_pRecovery.get(),
                &CrashRecovery::watch);
    }

    m_pMainWnd = std::make_unique<CMainFrame>(*this);
    if (!m_pMainWnd->Create())
        return StartResult::Failed;
    m_pMainWnd->SetQuitAfterFirstShow(m_options.quitAfterFirstShow);
    m_pDocTemplate->SetMdiArea(m_pMainWnd->GetMdiArea());

    m_pMainWnd->SetMenus(m_pMainWnd->BuildDefaultMenu(), m_pMainWnd->BuildDocumentMenu());
    m_services.popupMenus = [this](int menuId, QWidget* parent) {
        return m_pMainWnd ? m_pMainWnd->BuildPopupMenu(menuId, parent) : nullptr;
    };
    // Files dropped on the main window are accepted by the frame itself.

    if (!ProcessShellCommand(files))
        return StartResult::Failed;

    switch (m_nStartupOption) {
    case kStartWithLastFile:
        m_pDocTemplate->CloseAllDocuments();
        m_pDocTemplate->OpenDocumentFile(m_strLastFile, true);
        m_pMainWnd->InitialShowWindow(nCmdShow);
        break;
    case kStartWithOpenDialog:
        m_pDocTemplate->CloseAllDocuments();
        m_pMainWnd->InitialShowWindow(nCmdShow);
        OnFileOpen();
        break;
    default:
        m_pMainWnd->InitialShowWindow(nCmdShow);
        break;
    }
    OfferRecovery();
    return StartResult::Started;
}

void CKEZEditorApp::OfferRecovery()
{
    if (!m_pRecovery)
        return;
    for (const CrashRecovery::Entry& entry : m_pRecovery->claimOrphans()) {
        const QString script =
            entry.path.isEmpty() ? QStringLiteral("an untitled script") : QDir::toNativeSeparators(entry.path);
        const QString when = QLocale().toString(entry.time.toLocalTime(), QLocale::ShortFormat);
        const auto answer =
            m_services.prompts->messageBox(QStringLiteral("Recover unsaved changes to %1 from %2?").arg(script, when),
                                 UserPrompts::Buttons::YesNoCancel, UserPrompts::Icon::Question);
        if (answer == UserPrompts::Answer::Cancel)
            continue;
        if (answer == UserPrompts::Answer::Yes) {
            // The file as it is on disk, then the recovered text over it as
            // one undo step; a file that is gone is a new document of that path.
            CKEZEditorDoc* doc = nullptr;
            if (!entry.path.isEmpty() && QFileInfo(entry.path).isFile())
                doc = OpenDocumentFile(entry.path);
            if (!doc) {
                doc = m_pDocTemplate->OpenDocumentFile(QString(), true);
                if (doc && !entry.path.isEmpty()) {
                    doc->SetPathName(entry.path, false);
                    doc->SetNewFile(false);
                }
            }
            if (!doc || !doc->GetView())
                continue;  // kept for the next start
            CKEZEditorView* view = doc->GetView();
            view->setSel(0, -1);
            view->replaceSel(entry.bytes, true);
            view->setSel(0, 0);
            doc->SetModifiedFlag(true);
        }
        m_pRecovery->discard(entry);
    }
}

bool CKEZEditorApp::ProcessShellCommand(const QStringList& files)
{
    if (files.isEmpty()) {
        OnFileNew();
        return true;
    }
    bool ok = true;
    for (const QString& file : files)
        ok = OpenDocumentFile(file) != nullptr && ok;
    return ok;
}

void CKEZEditorApp::ExitInstance()
{
    if (m_bExited)
        return;
    m_bExited = true;
    m_recentFiles.writeList(m_services.profile());
    m_services.profile().syncOrReport(*m_services.prompts);
}

CKEZEditorDoc* CKEZEditorApp::OpenDocumentFile(const QString& path)
{
    if (!m_pDocTemplate)
        return nullptr;
    if (CKEZEditorDoc* open = m_pDocTemplate->FindDocument(path)) {
        if (CChildFrame* frame = m_pDocTemplate->FrameOf(open))
            frame->ActivateFrame(-1);
        return open;
    }
    return m_pDocTemplate->OpenDocumentFile(path, true);
}

void CKEZEditorApp::OnFileNew()
{
    m_pDocTemplate->OpenDocumentFile(QString(), true);
}

void CKEZEditorApp::OnFileOpen()
{
    UserPrompts::FileDialog dialog;
    dialog.initialName = m_services.profile().readString(ProfileEntry::ScriptFolder) + QStringLiteral("*.kez");
    dialog.filter = QString::fromLatin1(CKEZEditorDocTemplate::kFilterName);
    dialog.defaultSuffix = QStringLiteral("kez");
    const QStringList paths = m_services.prompts->openFileNames(dialog, true);
    for (const QString& path : paths) {
        // Only the exact spellings count, anywhere in the path (folders too).
        if (!path.contains(QLatin1String(".kez")) && !path.contains(QLatin1String(".KEZ"))) {
            m_services.prompts->messageBox(QString::fromLatin1(kNotAScript).arg(path), UserPrompts::Buttons::Ok,
                                 UserPrompts::Icon::Warning);
            continue;
        }
        m_pDocTemplate->OpenDocumentFile(path, true);
    }
}

void CKEZEditorApp::OnFileCloseAll()
{
    // Unsaved work is never dropped without asking: the same question as on
    // Exit for every modified script, and cancel keeps everything open.
    if (SaveAllModified())
        m_pDocTemplate->CloseAllDocuments();
}

void CKEZEditorApp::OnFileSaveAll()
{
    m_pDocTemplate->SaveAllModified();
}

void CKEZEditorApp::OnAppAbout()
{
    CAboutDlg dlg(m_pMainWnd.get());
    m_services.dialogs->run(dlg);
}

void CKEZEditorApp::OnPreferences()
{
    const QFont before = kez::scriptFontFromProfile(m_services.profile());
    PreferencesFields fields{m_strScriptFolder, m_strExeLocation, m_nStartupOption, m_services.modifiedMarker,
                             before.family(), before.pointSize(), currentEditorSwitches(m_services)};
    runPreferencesCommand(m_services, fields, m_pMainWnd.get());
    m_strScriptFolder = fields.m_strScriptFolder;
    m_strExeLocation = fields.m_strExeLocation;
    m_nStartupOption = fields.m_nStartupOption;
    // Each switch takes effect in every open script as it is set.
    applyEditorSwitches(m_services, fields.m_editorSwitches);
    m_services.checking.setAnalysisWanted(m_services.options.colouring());
    if (fields.m_bModifiedMarker != m_services.modifiedMarker) {
        m_services.modifiedMarker = fields.m_bModifiedMarker;
        if (m_pDocTemplate)
            for (CKEZEditorDoc* doc : m_pDocTemplate->GetDocuments())
                if (CChildFrame* frame = m_pDocTemplate->FrameOf(doc))
                    frame->UpdateTitle();
    }
    // A new script font shows at once in every open script.
    const QFont after = kez::scriptFontFromProfile(m_services.profile());
    if (after != before && m_pDocTemplate)
        for (CKEZEditorDoc* doc : m_pDocTemplate->GetDocuments())
            if (doc->GetView())
                doc->GetView()->setBaseFont(after);
    emit optionsChanged();
}

void CKEZEditorApp::OnOpenRecentFile(int index)
{
    const QString path = m_recentFiles.at(index);
    if (path.isEmpty())
        return;
    // A file that can no longer be opened leaves the list.
    if (!OpenDocumentFile(path))
        m_recentFiles.remove(index);
}

bool CKEZEditorApp::SaveAllModified()
{
    return !m_pDocTemplate || m_pDocTemplate->SaveAllModified();
}

void CKEZEditorApp::CloseAllDocuments(bool)
{
    if (m_pDocTemplate)
        m_pDocTemplate->CloseAllDocuments();
}

void CKEZEditorApp::OnMainFrameClosed()
{
    ExitInstance();
    if (m_options.quitWhenClosed)
        QCoreApplication::quit();
}

void CKEZEditorApp::BringToFront()
{
    if (!m_pMainWnd)
        return;
    if (m_pMainWnd->isMinimized())
        m_pMainWnd->setWindowState(m_pMainWnd->windowState() & ~Qt::WindowMinimized);
    m_pMainWnd->show();
    m_pMainWnd->raise();
    m_pMainWnd->activateWindow();
}

bool CKEZEditorApp::onCommand(int id)
{
    if (id >= cmd::RecentFileFirst && id < cmd::RecentFileFirst + cmd::RecentFileCount) {
        OnOpenRecentFile(id - cmd::RecentFileFirst);
        return true;
    }
    switch (id) {
    case cmd::About: OnAppAbout(); return true;
    case cmd::Preferences: OnPreferences(); return true;
    case cmd::CloseAll: OnFileCloseAll(); return true;
    case cmd::SaveAll: OnFileSaveAll(); return true;
    case cmd::Open: OnFileOpen(); return true;
    case cmd::New: OnFileNew(); return true;
    case cmd::Exit:
        if (m_pMainWnd)
            m_pMainWnd->close();
        return true;
    default: return false;
    }
}

bool CKEZEditorApp::onUpdateCommand(int id, CommandState& state)
{
    if (id >= cmd::RecentFileFirst && id < cmd::RecentFileFirst + cmd::RecentFileCount) {
        state.enabled = id - cmd::RecentFileFirst < m_recentFiles.size();
        return true;
    }
    switch (id) {
    case cmd::About:
    case cmd::Preferences:
    case cmd::CloseAll:
    case cmd::SaveAll:
    case cmd::Open:
    case cmd::New:
    case cmd::Exit:
        return true;
    case cmd::PaneLine:
        state.setText(QStringLiteral("No File"));
        return true;
    case cmd::PaneAutoIndent:
        state.enabled = false;
        return true;
    default:
        return false;
    }
}
