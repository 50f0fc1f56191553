#pragma once
// Right-button menus for the script view. The application installs a factory
// that builds a menu of menu_table.h (normally menu::Context) as a QMenu with the
// toolbar's pictures, whose commands go through the program's command routing
// and whose items the update handlers enable, gray and check when it opens.

#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace kez {

using PopupMenuFactory = std::function<std::unique_ptr<QMenu>(int menuId, QWidget* parent)>;

// The menu built by the installed factory; nullptr while none is installed
// (for instance in tests of the view alone).
std::unique_ptr<QMenu> createPopupMenu(int menuId, QWidget* parent);
void setPopupMenuFactory(PopupMenuFactory factory);

}  // namespace kez
