#include "app/main_frame.h"

#include "app/child_frame.h"
#include "app/faults_panel.h"
#include "app/help_files.h"
#include "app/kez_editor_app.h"
#include "app/kez_editor_doc.h"
#include "app/lock_key_indicators.h"
#include "app/profile_store.h"
#include "app/recent_file_list.h"
#include "app/single_instance.h"
#include "app/window_placement.h"
#include "checker_ui/background_check.h"
#include "resources/command_ids.h"
#include "resources/command_table.h"
#include "resources/menu_table.h"
#include "resources/pictures.h"
#include "view/call_hint.h"
#include "view/insert_menu.h"
#include "view/kez_editor_view.h"
#include "view/template_table.h"
#include "view/view_options.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

using namespace kez;

namespace {

// The status panes after the message pane, with the texts their widths come from.
struct PaneDef {
    int id;
    const char* widthText;
};
constexpr PaneDef kPanes[] = {
    {cmd::PaneLine, "Line      "},
    {cmd::PaneAutoIndent, "Auto Indent      "},
    {cmd::PaneCaps, "CAP"},
    {cmd::PaneNum, "NUM"},
    {cmd::PaneScroll, "SCRL"},
};

// The width of a status pane that shows text whole.
int paneWidthFor(const QLabel& label, const QString& text)
{
    return label.fontMetrics().horizontalAdvance(text) + 2 * label.frameWidth() + 2 * label.margin() + 8;
}

// A pane's width comes from its template text; a longer text (a line number
// of five digits and more) widens it, so that nothing is cut off. It does not
// narrow again, which keeps the panes beside it from jumping as the caret moves.
void widenPaneToText(QLabel& label)
{
    const int needed = paneWidthFor(label, label.text());
    if (needed > label.minimumWidth())
        label.setFixedWidth(needed);
}

// Window-list entries are not commands of the table.
const char* const kWindowListProperty = "kezWindowList";

QString latin1(std::string_view s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

}  // namespace

CMainFrame::CMainFrame(CKEZEditorApp& app, QWidget* parent)
    : QMainWindow(parent)
    , m_app(app)
    , m_router([this] { return GetChain(); })
{
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("KEZ Editor"));
    setWindowIcon(programIcon());
    setAcceptDrops(true);
    // The platform's default size: a good part of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize avail = screen->availableGeometry().size();
        resize(avail.width() * 3 / 4, avail.height() * 3 / 4);
    }
}

CMainFrame::~CMainFrame()
{
    // The window still shown closes in the base class's destructor and hides
    // its bars; their visibility must no longer reach the command states,
    // which go with this class's members first.
    if (m_wndToolBar)
        disconnect(m_wndToolBar, nullptr, this, nullptr);
    if (m_pFaultsPanel)
        disconnect(m_pFaultsPanel, nullptr, this, nullptr);
    qDeleteAll(m_defaultMenu);
    qDeleteAll(m_documentMenu);
}

bool CMainFrame::Create()
{
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::ActiveWindowChanged);

    CreateToolBar();
    CreateStatusBar();
    CreateAccelerators();
    CreateFaultsPanel();
    if (!m_wndToolBar || !statusBar())
        return false;

    // What the commands' states follow beyond the active script.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { m_router.refresh(state_source::Clipboard); });
    // The bars are children, hidden as the frame's QWidget part deletes them,
    // after the router is gone: the router is the connections' context.
    connect(m_wndToolBar, &QToolBar::visibilityChanged, &m_router, [this] { m_router.refresh(state_source::Bars); });
    connect(m_pFaultsPanel, &QDockWidget::visibilityChanged, &m_router,
            [this] { m_router.refresh(state_source::Bars); });
    connect(&m_app, &CKEZEditorApp::optionsChanged, this, [this] { m_router.refresh(state_source::Options); });
    ActiveWindowChanged();
    return true;
}

QAction* CMainFrame::GetCommandAction(int id)
{
    QAction*& action = m_actions[id];
    if (!action)
        action = m_router.makeAction(id, this);
    return action;
}

void CMainFrame::CreateToolBar()
{
    m_wndToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_wndToolBar->setObjectName(QStringLiteral("toolBar"));
    m_wndToolBar->setMovable(false);
    m_wndToolBar->setFloatable(false);
    m_wndToolBar->setIconSize(QSize(kToolbarPictureWidth, kToolbarPictureHeight));
    m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int id : toolbarButtons()) {
        if (id == 0)
            m_wndToolBar->addSeparator();
        else
            m_wndToolBar->addAction(GetCommandAction(id));
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    auto* ready = new QLabel(QStringLiteral("Ready"), bar);
    ready->setObjectName(QStringLiteral("messagePane"));
    bar->addWidget(ready, 1);
    m_panes.insert(cmd::PaneMessage, ready);
    for (const PaneDef& def : kPanes) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("pane%1").arg(def.id));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedWidth(paneWidthFor(*label, QString::fromLatin1(def.widthText)));
        bar->addPermanentWidget(label);
        m_panes.insert(def.id, label);
    }
    m_pLockKeys = new LockKeyIndicators(*this, m_panes.value(cmd::PaneCaps), m_panes.value(cmd::PaneNum),
                                       m_panes.value(cmd::PaneScroll));
    m_pLockKeys->update();
}

void CMainFrame::CreateAccelerators()
{
    // The accelerator keys, in force in every state. Its keys sit on actions
    // of their own, so that menu items show the table's shortcut texts and no
    // key is bound twice; a key whose command is disabled does nothing.
    for (const CommandInfo& info : commandTable()) {
        if (info.keys.empty())
            continue;
        QList<QKeySequence> keys;
        for (const QString& k : latin1(info.keys).split(QStringLiteral("; ")))
            keys << QKeySequence(k, QKeySequence::PortableText);
        auto* accel = new QAction(this);
        accel->setObjectName(QStringLiteral("accelerator%1").arg(info.id));
        accel->setShortcuts(keys);
        accel->setShortcutContext(Qt::WindowShortcut);
        const int id = info.id;
        connect(accel, &QAction::triggered, this, [this, id] { m_router.dispatch(id); });
        addAction(accel);
    }

    // The keys of the script windows themselves, as in every program with
    // windows inside its main window: Ctrl+F4 and the desktop's close key
    // (shown in a script window's own menu) close the active one (through
    // Close, so with the save-changes question), Ctrl+F6 and Ctrl+Shift+F6
    // go to the next and the previous one.
    QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    if (!closeKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_F4)))
        closeKeys << QKeySequence(Qt::CTRL | Qt::Key_F4);
    const struct {
        const char* name;
        QList<QKeySequence> keys;
        void (CMainFrame::*run)();
    } windowKeys[] = {
        {"windowKeyClose", closeKeys, &CMainFrame::CloseActiveScriptWindow},
        {"windowKeyNext", {QKeySequence(Qt::CTRL | Qt::Key_F6)}, &CMainFrame::ActivateNextScriptWindow},
        {"windowKeyPrevious", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6)},
         &CMainFrame::ActivatePreviousScriptWindow},
    };
    for (const auto& k : windowKeys) {
        auto* key = new QAction(this);
        key->setObjectName(QLatin1String(k.name));
        key->setShortcuts(k.keys);
        key->setShortcutContext(Qt::WindowShortcut);
        connect(key, &QAction::triggered, this, k.run);
        addAction(key);
    }
}

void CMainFrame::CreateFaultsPanel()
{
    m_pFaultsPanel = new FaultsPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_pFaultsPanel);
    m_pFaultsPanel->setVisible(m_app.GetServices().profile().readInt(ProfileEntry::FaultsPanel) != 0);
}

void CMainFrame::CloseActiveScriptWindow()
{
    if (GetActiveChild())
        m_router.dispatch(cmd::Close);
}

void CMainFrame::ActivateNextScriptWindow()
{
    if (m_pMdiArea)
        m_pMdiArea->activateNextSubWindow();
}

void CMainFrame::ActivatePreviousScriptWindow()
{
    if (m_pMdiArea)
        m_pMdiArea->activatePreviousSubWindow();
}

QMenu* CMainFrame::BuildPopup(const MenuItemDef& def, QWidget* parent, bool shared)
{
    auto* menu = new QMenu(latin1(def.text), parent);
    if (shared) {
        // A popup of the menu bar gets its items when it first opens: the
        // first showing of the window needs only the bar's titles.
        auto fill = std::make_shared<QMetaObject::Connection>();
        *fill = connect(menu, &QMenu::aboutToShow, this, [this, menu, &def, fill] {
            disconnect(*fill);
            FillPopup(*menu, def, true);
            for (QAction* a : menu->actions())
                if (QMenu* sub = a->menu())
                    m_router.updateOnShow(sub);
        });
    } else {
        FillPopup(*menu, def, false);
    }
    // The lists are brought up to date each time the popup opens, once its
    // items are there.
    for (const MenuItemDef& item : def.items) {
        if (item.kind == MenuItemDef::RecentFiles) {
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::RefreshRecentFiles);
        } else if (item.kind == MenuItemDef::WindowList) {
            menu->setProperty(kWindowListProperty, true);
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { RefreshWindowList(menu); });
        }
    }
    return menu;
}

void CMainFrame::FillPopup(QMenu& menu, const MenuItemDef& def, bool shared)
{
    for (const MenuItemDef& item : def.items) {
        switch (item.kind) {
        case MenuItemDef::Separator:
            menu.addSeparator();
            break;
        case MenuItemDef::Command: {
            QAction* action = shared && item.text.empty() ? GetCommandAction(item.id)
                                                          : m_router.makeAction(item.id, &menu, latin1(item.text));
            if (item.grayed)
                action->setEnabled(false);
            menu.addAction(action);
            break;
        }
        case MenuItemDef::Popup:
            menu.addMenu(BuildPopup(item, &menu, shared));
            break;
        case MenuItemDef::RecentFiles:
            // "Recent File" (grayed) stands where the list goes while it is
            // empty; the other entries follow it and show as the list fills.
            menu.addAction(GetCommandAction(cmd::RecentFileFirst));
            for (int i = 1; i < cmd::RecentFileCount; ++i)
                menu.addAction(GetCommandAction(cmd::RecentFileFirst + i));
            break;
        case MenuItemDef::WindowList:
            // Appended by RefreshWindowList when the popup opens.
            break;
        case MenuItemDef::InsertMain:
        case MenuItemDef::InsertContext:
            menu.addMenu(BuildInsertPopup(item.kind == MenuItemDef::InsertMain, &menu));
            break;
        }
    }
}

QMenu* CMainFrame::BuildInsertPopup(bool mainMenu, QWidget* parent)
{
    const InsertMenuItem& insert = insertMenu(mainMenu ? InsertMenuVariant::MainMenu : InsertMenuVariant::ContextMenu);
    auto* menu = new QMenu(latin1(insert.label), parent);
    // The templates are filled in when the popup first opens, which keeps
    // them out of the start-up time.
    auto fill = std::make_shared<QMetaObject::Connection>();
    *fill = connect(menu, &QMenu::aboutToShow, this, [this, menu, &insert, fill] {
        disconnect(*fill);
        fillInsertMenu(*menu, insert, systemPromptLanguage(), [this](int id) { m_router.dispatch(id); });
        for (QAction* a : menu->actions())
            if (QMenu* sub = a->menu())
                m_router.updateOnShow(sub);
    });
    return menu;
}

QList<QMenu*> CMainFrame::BuildDocumentMenu()
{
    QList<QMenu*> bar;
    for (const MenuItemDef& popup : menuResource(menu::DocumentBar).items) {
        QMenu* m = popup.kind == MenuItemDef::Popup ? BuildPopup(popup, nullptr, true)
                                                     : BuildInsertPopup(popup.kind == MenuItemDef::InsertMain, nullptr);
        m_router.updateOnShow(m);
        bar << m;
    }
    return bar;
}

QList<QMenu*> CMainFrame::BuildDefaultMenu()
{
    QList<QMenu*> bar;
    for (const MenuItemDef& popup : menuResource(menu::DefaultBar).items) {
        QMenu* m = BuildPopup(popup, nullptr, true);
        m_router.updateOnShow(m);
        bar << m;
    }
    return bar;
}

void CMainFrame::SetMenus(QList<QMenu*> defaultMenu, QList<QMenu*> documentMenu)
{
    m_defaultMenu = std::move(defaultMenu);
    m_documentMenu = std::move(documentMenu);
    m_bMenusInstalled = false;
    InstallMenuBar();
}

QList<QMenu*> CMainFrame::GetMenuBarPopups() const
{
    return m_bDocumentMenuShown ? m_documentMenu : m_defaultMenu;
}

std::unique_ptr<QMenu> CMainFrame::BuildPopupMenu(int menuId, QWidget* parent)
{
    const MenuItemDef& res = menuResource(menuId);
    if (res.items.empty())
        return nullptr;
    QMenu* built = BuildPopup(res.items.front(), parent, false);
    m_router.updateOnShow(built);
    return std::unique_ptr<QMenu>(built);
}

QList<CKEZEditorView*> CMainFrame::GetViews() const
{
    QList<CKEZEditorView*> result;
    if (!m_pMdiArea)
        return result;
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList())
        if (auto* view = qobject_cast<CKEZEditorView*>(sub->widget()))
            result << view;
    return result;
}

CChildFrame* CMainFrame::GetActiveChild() const
{
    return m_pMdiArea ? qobject_cast<CChildFrame*>(m_pMdiArea->currentSubWindow()) : nullptr;
}

CKEZEditorView* CMainFrame::GetActiveView() const
{
    CChildFrame* frame = GetActiveChild();
    return frame ? qobject_cast<CKEZEditorView*>(frame->widget()) : nullptr;
}

CKEZEditorDoc* CMainFrame::GetActiveDocument() const
{
    CChildFrame* frame = GetActiveChild();
    return frame ? frame->GetDocument() : nullptr;
}

QList<CommandTarget*> CMainFrame::GetChain() const
{
    QList<CommandTarget*> targets;
    if (CChildFrame* frame = GetActiveChild()) {
        if (CKEZEditorView* view = GetActiveView())
            targets << view;
        if (CKEZEditorDoc* doc = frame->GetDocument())
            targets << doc;
        targets << frame;
    }
    targets << const_cast<CMainFrame*>(this) << &m_app;
    return targets;
}

void CMainFrame::ActiveWindowChanged()
{
    InstallMenuBar();
    WatchActiveScript();
    // Every command's state comes from the chain, which changed.
    m_router.refreshAll();
    UpdatePanes();
    UpdateTitle();
}

void CMainFrame::InstallMenuBar()
{
    const bool wantDocumentMenu = GetActiveChild() != nullptr;
    if (m_bMenusInstalled && wantDocumentMenu == m_bDocumentMenuShown)
        return;
    // An open popup belongs to the bar it came from; switch once it closes.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        if (m_bMenuBarPending)
            return;
        m_bMenuBarPending = true;
        auto retry = [this] {
            m_bMenuBarPending = false;
            InstallMenuBar();
        };
        if (auto* menu = qobject_cast<QMenu*>(popup))
            connect(menu, &QMenu::aboutToHide, this, [this, retry] { QTimer::singleShot(0, this, retry); },
                    Qt::SingleShotConnection);
        else
            QTimer::singleShot(100, this, retry);
        return;
    }
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QMenu* m : wantDocumentMenu ? m_documentMenu : m_defaultMenu)
        bar->addMenu(m);
    m_bDocumentMenuShown = wantDocumentMenu;
    m_bMenusInstalled = true;
}

void CMainFrame::WatchActiveScript()
{
    for (const QMetaObject::Connection& c : std::as_const(m_watched))
        disconnect(c);
    m_watched.clear();
    CChildFrame* frame = GetActiveChild();
    CKEZEditorView* view = GetActiveView();
    BackgroundCheck* check = view ? BackgroundCheck::of(*view) : nullptr;
    if (m_pFaultsPanel)
        m_pFaultsPanel->setMarks(check ? &check->marks() : nullptr);
    if (!frame)
        return;
    auto follow = [this](unsigned sources) { return [this, sources] { m_router.refresh(sources); }; };
    m_watched << connect(frame, &QWidget::windowTitleChanged, this, &CMainFrame::UpdateTitle)
              << connect(frame, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::UpdateTitle);
    if (CKEZEditorDoc* doc = frame->GetDocument())
        m_watched << connect(doc, &CKEZEditorDoc::modifiedChanged, this, follow(state_source::Modified));
    if (!view)
        return;
    m_watched << connect(view, &EditControl::modificationChanged, this, follow(state_source::Modified))
              << connect(view, &EditControl::undoAvailable, this, follow(state_source::Undo))
              << connect(view, &EditControl::redoAvailable, this, follow(state_source::Undo))
              << connect(view, &EditControl::copyAvailable, this, follow(state_source::Selection))
              << connect(view, &EditControl::textChanged, this, follow(state_source::Text))
              << connect(view, &CKEZEditorView::findTextChanged, this, follow(state_source::FindText))
              << connect(view, &CKEZEditorView::indentStateChanged, this, [this] {
                     m_router.refresh(state_source::Indent);
                     UpdatePane(cmd::PaneAutoIndent);
                 })
              << connect(view, &EditControl::selectionChanged, this, [this] { UpdatePane(cmd::PaneLine); });
    if (const auto* hint = view->findChild<CallHint*>(QString(), Qt::FindDirectChildrenOnly))
        m_watched << connect(hint, &CallHint::textChanged, this, [this] { UpdatePane(cmd::PaneMessage); });
    // The marks lose faults as their text is deleted, and all of them when
    // checking is turned off, without a run of the check.
    if (check)
        m_watched << connect(&check->marks(), &FaultMarks::faultsReset, this, follow(state_source::Faults));
}

void CMainFrame::UpdatePanes()
{
    for (int id : {cmd::PaneLine, cmd::PaneAutoIndent, cmd::PaneMessage})
        UpdatePane(id);
}

void CMainFrame::UpdatePane(int paneId)
{
    QLabel* label = m_panes.value(paneId);
    if (!label)
        return;
    CommandState state;
    const bool handled = m_router.query(paneId, state);
    const bool shown = handled && state.enabled && state.hasText;
    // The message pane says "Ready" unless the active view has something to
    // say there; a disabled pane shows no text.
    const QString text = shown ? state.text : paneId == cmd::PaneMessage ? QStringLiteral("Ready") : QString();
    if (label->text() != text)
        label->setText(text);
    if (paneId != cmd::PaneMessage)
        widenPaneToText(*label);
}

QString CMainFrame::GetPaneText(int paneId) const
{
    QLabel* label = m_panes.value(paneId);
    return label ? label->text() : QString();
}

void CMainFrame::UpdateTitle()
{
    static const QString appTitle = QStringLiteral("KEZ Editor");
    CChildFrame* frame = GetActiveChild();
    CKEZEditorDoc* doc = frame ? frame->GetDocument() : nullptr;
    QString title = appTitle;
    // The script window's title: the document's, with the modified marker
    // when the Preferences show it (the maximized form must match what the
    // MDI area puts there for the window).
    if (doc)
        title = frame->isMaximized() ? QStringLiteral("%1 - [%2]").arg(appTitle, frame->windowTitle())
                                     : QStringLiteral("%1 - %2").arg(appTitle, frame->windowTitle());
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CMainFrame::RefreshRecentFiles()
{
    const RecentFileList& mru = m_app.GetRecentFiles();
    QAction* placeholder = GetCommandAction(cmd::RecentFileFirst);
    if (mru.size() == 0) {
        placeholder->setText(QStringLiteral("Recent File"));
        placeholder->setVisible(true);
        placeholder->setEnabled(false);
        for (int i = 1; i < cmd::RecentFileCount; ++i)
            GetCommandAction(cmd::RecentFileFirst + i)->setVisible(false);
        return;
    }
    for (int i = 0; i < cmd::RecentFileCount; ++i) {
        QAction* entry = GetCommandAction(cmd::RecentFileFirst + i);
        entry->setVisible(i < mru.size());
        if (i < mru.size()) {
            entry->setText(mru.menuText(i));
            m_router.update(entry);
        }
    }
}

void CMainFrame::RefreshWindowList(QMenu* menu)
{
    for (QAction* old : m_windowListActions.take(menu)) {
        menu->removeAction(old);
        delete old;
    }
    QList<QAction*> added;
    const QList<QMdiSubWindow*> windows = m_pMdiArea ? m_pMdiArea->subWindowList() : QList<QMdiSubWindow*>();
    if (!windows.isEmpty())
        added << menu->addSeparator();
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows.at(i);
        QString title = sub->windowTitle();
        title.replace(u'&', QStringLiteral("&&"));
        const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(title)
                                   : QStringLiteral("%1 %2").arg(i + 1).arg(title);
        QAction* action = menu->addAction(text);
        // Only the active window carries a mark; the others show no box.
        if (sub == m_pMdiArea->currentSubWindow()) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        action->setStatusTip(QStringLiteral("Activate this window"));
        connect(action, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(sub)] {
            if (!window)
                return;
            // The window comes to the front at the size it has; only a
            // minimized one is restored. The shared show mode is for new
            // windows.
            auto* frame = qobject_cast<CChildFrame*>(window.data());
            if (frame && window->isMinimized())
                frame->ActivateFrame(show_mode::Normal);
            m_pMdiArea->setActiveSubWindow(window);
            if (window->widget())
                window->widget()->setFocus();
        });
        added << action;
    }
    m_windowListActions.insert(menu, added);
}

void CMainFrame::Cascade()
{
    // Each window one title bar lower and further right than the one before,
    // all of one size, as large as the area allows for the last one to fit.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList())
        if (!sub->isMinimized())
            windows << sub;
    if (windows.isEmpty())
        return;
    const QRect area = m_pMdiArea->viewport()->rect();
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()) + 4;
    const int n = int(windows.size());
    const int width = std::max(area.width() - (n - 1) * step, area.width() / 2);
    const int height = std::max(area.height() - (n - 1) * step, area.height() / 2);
    int offset = 0;
    for (QMdiSubWindow* sub : windows) {
        if (sub->isMaximized())
            sub->showNormal();
        if (offset + height > area.height() || offset + width > area.width())
            offset = 0;
        sub->setGeometry(offset, offset, width, height);
        offset += step;
    }
    if (QMdiSubWindow* active = m_pMdiArea->currentSubWindow())
        active->raise();
}

void CMainFrame::ArrangeIcons()
{
    // Minimized script windows in a row along the bottom of the MDI area.
    const QRect area = m_pMdiArea->viewport()->rect();
    int x = 0;
    int y = area.bottom();
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList()) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        sub->move(x, y - size.height() + 1);
        x += size.width();
    }
}

bool CMainFrame::onCommand(int id)
{
    switch (id) {
    case cmd::HelpContents:
    case cmd::HelpIndex:
        openHelpFile(QString::fromLatin1(kEditorHelpFile), m_app.GetServices().helpViewer);
        return true;
    case cmd::HelpReference:
        openHelpFile(QString::fromLatin1(kReferenceHelpFile), m_app.GetServices().helpViewer);
        return true;
    case cmd::WindowCascade:
        Cascade();
        return true;
    case cmd::WindowTile:
        m_pMdiArea->tileSubWindows();
        return true;
    case cmd::WindowArrange:
        ArrangeIcons();
        return true;
    case cmd::ViewToolbar:
        m_wndToolBar->setVisible(m_wndToolBar->isHidden());
        // A bar of a window not shown yet sends no visibility change.
        m_router.refresh(state_source::Bars);
        return true;
    case cmd::ViewStatusBar:
        statusBar()->setVisible(statusBar()->isHidden());
        m_router.refresh(state_source::Bars);
        return true;
    case cmd::ViewLineNumbers: {
        ViewOptions& options = m_app.GetServices().options;
        options.setLineNumbers(!options.lineNumbers());
        m_app.GetServices().profile().write(ProfileEntry::LineNumbers, options.lineNumbers() ? 1 : 0);
        m_router.refresh(state_source::Options);
        return true;
    }
    case cmd::ViewFaults:
        m_pFaultsPanel->setVisible(m_pFaultsPanel->isHidden());
        if (!m_pFaultsPanel->isHidden())
            m_pFaultsPanel->raise();
        m_router.refresh(state_source::Bars);
        return true;
    default:
        return false;
    }
}

bool CMainFrame::onUpdateCommand(int id, CommandState& state)
{
    switch (id) {
    case cmd::HelpContents:
    case cmd::HelpIndex:
    case cmd::HelpReference:
        return true;
    case cmd::WindowCascade:
    case cmd::WindowTile:
    case cmd::WindowArrange:
        state.enabled = GetActiveChild() != nullptr;
        return true;
    case cmd::ViewToolbar:
        state.checked = !m_wndToolBar->isHidden();
        return true;
    case cmd::ViewStatusBar:
        state.checked = !statusBar()->isHidden();
        return true;
    case cmd::ViewLineNumbers:
        state.checked = m_app.GetServices().options.lineNumbers();
        return true;
    case cmd::ViewFaults:
        state.checked = !m_pFaultsPanel->isHidden();
        return true;
    default:
        return false;
    }
}

void CMainFrame::InitialShowWindow(int nCmdShow)
{
    WindowPlacement wp;
    unsigned showCmd = unsigned(nCmdShow);
    bool restoreToMaximized = false;
    if (ReadWindowPlacement(m_app.GetServices().profile(), &wp)) {
        if (nCmdShow != show_mode::Normal)
            wp.showCmd = unsigned(nCmdShow);
        applyPlacement(*this, wp);
        showCmd = wp.showCmd;
        restoreToMaximized = wp.flags & WindowPlacement::kRestoreToMaximized;
    }
    switch (showCmd) {
    case show_mode::Maximized:
        showMaximized();
        break;
    case show_mode::Minimized:
    case show_mode::Minimize:
    case show_mode::MinimizedNotActive:
        setWindowState(restoreToMaximized ? Qt::WindowMinimized | Qt::WindowMaximized : Qt::WindowMinimized);
        show();
        break;
    default:
        // Normal, and every mode that would leave the window hidden.
        showNormal();
        break;
    }
    update();
}

void CMainFrame::closeEvent(QCloseEvent* e)
{
    // The placement is stored even when the user then cancels.
    WindowPlacement wp = currentPlacement(*this);
    // A window minimized from maximized still carries the maximized state in
    // Qt, but it is not maximized at this moment.
    wp.flags = isMaximized() && !isMinimized() ? WindowPlacement::kRestoreToMaximized : 0;
    WriteWindowPlacement(m_app.GetServices().profile(), &wp);
    m_app.GetServices().profile().write(ProfileEntry::FaultsPanel, m_pFaultsPanel && !m_pFaultsPanel->isHidden() ? 1 : 0);
    // A hand-over taken now would open into a window about to close.
    SingleInstance* channel = m_app.GetSingleInstance();
    if (channel)
        channel->stopListening();
    if (!m_app.SaveAllModified()) {
        if (channel)
            channel->resumeListening();
        e->ignore();
        return;
    }
    m_app.CloseAllDocuments(true);
    e->accept();
    m_app.OnMainFrameClosed();
}

void CMainFrame::changeEvent(QEvent* e)
{
    // A theme of the other kind (light, dark) wants the other pictures.
    if (e->type() == QEvent::PaletteChange)
        m_router.refreshPictures();
    QMainWindow::changeEvent(e);
}

void CMainFrame::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (m_bShownOnce)
        return;
    m_bShownOnce = true;
    if (m_bQuitAfterFirstShow) {
        std::fputs("kez-editor: shown\n", stdout);
        std::fflush(stdout);
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e)
{
    const QList<QUrl> urls = e->mimeData()->urls();
    const bool files = !urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& u) {
        return u.isLocalFile();
    });
    if (files)
        e->acceptProposedAction();
    else
        e->ignore();
}

void CMainFrame::dropEvent(QDropEvent* e)
{
    QStringList paths;
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (paths.isEmpty()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    activateWindow();
    // Opened after the drop has finished: opening may ask questions.
    QTimer::singleShot(0, this, [this, paths] {
        for (const QString& path : paths)
            m_app.OpenDocumentFile(path);
    });
}

QMenu* CMainFrame::createPopupMenu()
{
    // The bars are fixed; there is no menu to hide them beyond the View menu.
    return nullptr;
}
