#pragma once
// ViewServices: what the script views and the dialogs they open reach outside
// themselves for: message boxes and file dialogs, the modal loop of the
// program's own dialogs, the Find and Replace dialogs, the right-button menu,
// the drag loop and the way a menu is shown, and the switches the views
// follow. The application makes one and hands it to every view it makes
// (EditControl keeps it); tests make their own and point the services they
// answer at their fakes.
//
// Each service starts as the real one. The pointers are never null.

#include "view/view_options.h"

#include <Qt>

#include <functional>
#include <memory>

class QDrag;
class QMenu;
class QPoint;
class QWidget;

namespace kez {

class DialogRunner;
class SearchDialogs;
class UserPrompts;

class ViewServices {
public:
    // Builds a menu resource (menu_table.h) as a QMenu whose commands go
    // through the program's command routing; nullptr when there is none.
    using PopupMenuFactory = std::function<std::unique_ptr<QMenu>(int menuId, QWidget* parent)>;
    // Runs the platform's drag loop for a drag and returns the result.
    using DragLoop = std::function<Qt::DropAction(QDrag& drag)>;
    // Shows a built menu at a screen point until it closes.
    using MenuPopup = std::function<void(QMenu& menu, const QPoint& globalPos)>;

    ViewServices();
    ~ViewServices();
    ViewServices(const ViewServices&) = delete;
    ViewServices& operator=(const ViewServices&) = delete;

    UserPrompts* prompts;          // the Qt message boxes and file dialogs
    DialogRunner* dialogs;         // a modal loop (QDialog::exec)
    SearchDialogs* searchDialogs;  // the real Find and Replace dialogs, run through dialogs
    PopupMenuFactory popupMenus;   // empty: no right-button menu (a view alone)
    DragLoop dragLoop;             // empty: QDrag::exec
    MenuPopup menuPopup;           // empty: QMenu::exec
    ViewOptions options;

    // The right-button menu menuId, or nullptr.
    std::unique_ptr<QMenu> popupMenu(int menuId, QWidget* parent) const;
    Qt::DropAction runDrag(QDrag& drag) const;
    void showMenu(QMenu& menu, const QPoint& globalPos) const;

private:
    std::unique_ptr<UserPrompts> m_qtPrompts;
    std::unique_ptr<DialogRunner> m_modalDialogs;
    std::unique_ptr<SearchDialogs> m_qtSearchDialogs;
};

}  // namespace kez
