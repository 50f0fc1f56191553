#pragma once
// CChildFrame: the window of one open script inside the main frame's MDI
// area, holding its one view. All child frames share the services'
// childWindowState, the show mode of a newly shown script window: maximized
// or normal size. It
// is read from "Settings" / "Window State" at each child frame's construction
// and written there at its destruction, so a state changed in one window
// reaches the next only through a window that closed.
//
// Its own methods are PascalCase; Qt's virtuals (closeEvent, ...) and the
// kez::CommandTarget overrides keep their camelCase names.

#include "app/window_placement.h"
#include "view/command_target.h"

#include <QMdiSubWindow>

class CKEZEditorDoc;

namespace kez {
class AppServices;
class NoticeBar;
}

class CChildFrame : public QMdiSubWindow, public kez::CommandTarget {
    Q_OBJECT

public:
    explicit CChildFrame(kez::AppServices& services, QWidget* parent = nullptr);
    ~CChildFrame() override;

    // Shows and activates the frame; -1 stands for the shared window state.
    void ActivateFrame(int nCmdShow = -1);

    // The frame's document; its notices (file changed on disk, line ends of
    // LF alone) show as bars above the view.
    void SetDocument(CKEZEditorDoc* doc);
    CKEZEditorDoc* GetDocument() const { return m_pDocument; }

    // Close: the save-changes question, then the window closes.
    bool onCommand(int id) override;
    bool onUpdateCommand(int id, kez::CommandState& state) override;

    // Shows bar above the view, in place of a bar of the same object name.
    void ShowNotice(kez::NoticeBar* bar);
    // The bar of that object name while it is shown ("diskNotice", "lineEndNotice").
    kez::NoticeBar* GetNotice(const QString& name) const;

    // The window's title: the script's title, followed by "*" while the
    // script has changes not saved and the services' modifiedMarker (the
    // Preferences' "Modified Marker") is on. The Window list shows the same.
    void UpdateTitle();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void OnDiskFileChanged(bool exists);
    void OnBareLineFeeds();

    // The first time the window is seen at normal size it takes three
    // quarters of the client area, as document windows of desktop programs
    // do, rather than the few lines of the view's own size hint.
    void TakeDefaultSize();

    // Size changes while the window is shown: a restore to normal size sets
    // the shared window state to normal, a maximize to maximized; minimizing
    // leaves it.
    void OnSize();

    kez::AppServices& m_services;
    CKEZEditorDoc* m_pDocument = nullptr;
    // Set once the closing document has answered its save-changes question,
    // so that closing all documents does not ask again.
    bool m_bCloseWithoutAsking = false;
    bool m_bDefaultSizeTaken = false;

    friend class CKEZEditorDocTemplate;
};
