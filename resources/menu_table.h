#pragma once
// The menus as data: the default menu bar (no script open), the document menu
// bar (a script window active), the right-button menu of the script view, and
// the toolbar with the order of its pictures.
// Command items name a row of the command table; their text is that row's
// menu text unless the item gives its own.

#include <span>
#include <string_view>
#include <vector>

namespace kez {

namespace menu {
inline constexpr int DefaultBar = 128;
inline constexpr int DocumentBar = 129;
inline constexpr int Context = 133;
}  // namespace menu

struct MenuItemDef {
    enum Kind {
        Command,      // a command of the command table
        Separator,
        Popup,        // text and items
        RecentFiles,  // the recent-file list, or the grayed "Recent File" while it is empty
        WindowList,   // the list of open script windows, appended by the frame
        InsertMain,   // the Insert popup of the template table, main menu variant
        InsertContext,  // the same, right-button menu variant
    };
    Kind kind = Separator;
    int id = 0;
    std::string_view text;  // Popup: its text; Command: empty for the command table's text
    bool grayed = false;    // the starting state, before update handlers run
    std::vector<MenuItemDef> items;
};

// The menu with the given id (of namespace menu): a Popup whose items are the
// bar's popups (or, for menu::Context, the one popup of the right-button menu).
const MenuItemDef& menuResource(int menuId);

// The toolbar in button order; 0 stands for a gap.
std::span<const int> toolbarButtons();
// Index of id's picture in the toolbar's bitmap (one 16 by 15 picture per
// button, gaps not counted), or -1 when the command has no button.
int toolbarImageIndex(int id);

}  // namespace kez
