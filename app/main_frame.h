#pragma once
// CMainFrame: the editor's one main window, a multiple-document frame with the
// menu bar, the toolbar, the status bar with its panes and the MDI area in
// which every open script has its CChildFrame. It builds the two menu bars
// (the default bar while no script window is active, the document bar while
// one is) and the right-button menus from the menu tables, routes their
// commands through the command chain, and keeps actions, panes and title up to date from the
// signals of what they show: the active script window, its document and view,
// the clipboard, the bars, the lock keys. It shows itself at the stored
// placement and stores it on closing.
//
// Its own methods are PascalCase; Qt's virtuals (closeEvent, createPopupMenu,
// ...) and the kez::CommandTarget overrides keep their camelCase names.

#include "app/command_router.h"
#include "view/command_target.h"

#include <QHash>
#include <QList>
#include <QMainWindow>

#include <memory>

class CChildFrame;
class CKEZEditorApp;
class CKEZEditorDoc;
class CKEZEditorView;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;

namespace kez {
class FaultsPanel;
class LockKeyIndicators;
struct MenuItemDef;
}

class CMainFrame : public QMainWindow, public kez::CommandTarget {
    Q_OBJECT

public:
    explicit CMainFrame(CKEZEditorApp& app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // OnCreate: the MDI area, the toolbar and the status bar.
    bool Create();
    // The two menu bars, built from their menu tables with the toolbar's
    // pictures; each is a list of popups that the frame installs as its menu bar.
    QList<QMenu*> BuildDocumentMenu();
    QList<QMenu*> BuildDefaultMenu();
    // Installs the bars: the document bar is shown while a script window is
    // active, the default bar otherwise (at once).
    void SetMenus(QList<QMenu*> defaultMenu, QList<QMenu*> documentMenu);
    // The first showing, with the show mode the program was started with
    // (kez::show_mode) and the stored placement.
    void InitialShowWindow(int nCmdShow);

    // A right-button menu (kez::menu::Context) routed like the menu bar.
    std::unique_ptr<QMenu> BuildPopupMenu(int menuId, QWidget* parent);

    QMdiArea* GetMdiArea() const { return m_pMdiArea; }
    CChildFrame* GetActiveChild() const;
    CKEZEditorView* GetActiveView() const;
    CKEZEditorDoc* GetActiveDocument() const;

    kez::CommandRouter& GetRouter() { return m_router; }
    // The action of id shared by the menu bars and the toolbar.
    QAction* GetCommandAction(int id);
    QToolBar* GetToolBar() const { return m_wndToolBar; }
    // The "Faults" dock: the faults of the active script.
    kez::FaultsPanel* GetFaultsPanel() const { return m_pFaultsPanel; }
    QList<QMenu*> GetMenuBarPopups() const;  // the bar installed now
    // The text a status pane shows now (cmd::PaneLine and the other panes).
    QString GetPaneText(int paneId) const;
    QLabel* GetPane(int paneId) const { return m_panes.value(paneId); }

    // Follows the signals of the active script's view, document and window
    // (again: after the script's background check was attached).
    void WatchActiveScript();
    // The CAP, NUM and SCRL panes.
    kez::LockKeyIndicators& GetLockKeyIndicators() { return *m_pLockKeys; }

    // For start-up measurements: print a line and close once first shown.
    void SetQuitAfterFirstShow(bool quit) { m_bQuitAfterFirstShow = quit; }

    // Help, Window and View commands.
    bool onCommand(int id) override;
    bool onUpdateCommand(int id, kez::CommandState& state) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    QMenu* createPopupMenu() override;

private:
    QList<CKEZEditorView*> GetViews() const;
    QList<kez::CommandTarget*> GetChain() const;
    QMenu* BuildPopup(const kez::MenuItemDef& def, QWidget* parent, bool shared);
    void FillPopup(QMenu& menu, const kez::MenuItemDef& def, bool shared);
    QMenu* BuildInsertPopup(bool mainMenu, QWidget* parent);
    void CreateStatusBar();
    void CreateToolBar();
    void CreateAccelerators();
    void CreateFaultsPanel();
    void CloseActiveScriptWindow();
    void ActivateNextScriptWindow();
    void ActivatePreviousScriptWindow();
    void RefreshRecentFiles();
    void RefreshWindowList(QMenu* menu);
    // Another script window became active, or none is.
    void ActiveWindowChanged();
    // The menu bar for the state: the document bar while a script window is
    // active (once no popup of the other bar is open).
    void InstallMenuBar();
    void UpdatePanes();
    void UpdatePane(int paneId);
    void UpdateTitle();
    void Cascade();
    void ArrangeIcons();

    CKEZEditorApp& m_app;
    kez::CommandRouter m_router;
    QMdiArea* m_pMdiArea = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    kez::FaultsPanel* m_pFaultsPanel = nullptr;
    QHash<int, QAction*> m_actions;
    QHash<int, QLabel*> m_panes;
    QList<QMenu*> m_defaultMenu;
    QList<QMenu*> m_documentMenu;
    bool m_bDocumentMenuShown = false;
    bool m_bMenusInstalled = false;
    QHash<QMenu*, QList<QAction*>> m_windowListActions;
    kez::LockKeyIndicators* m_pLockKeys = nullptr;
    // The connections to the active script's objects.
    QList<QMetaObject::Connection> m_watched;
    bool m_bMenuBarPending = false;
    bool m_bShownOnce = false;
    bool m_bQuitAfterFirstShow = false;
};
