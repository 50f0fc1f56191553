#include "resources/menu_table.h"

#include "resources/command_ids.h"
#include "resources/toolbar_buttons.h"

#include <algorithm>
#include <array>

namespace kez {

namespace {

using namespace kez::cmd;
using K = MenuItemDef;

MenuItemDef item(int id) { return {K::Command, id, {}, false, {}}; }
MenuItemDef grayed(int id) { return {K::Command, id, {}, true, {}}; }
MenuItemDef item(int id, std::string_view text, bool gray = false) { return {K::Command, id, text, gray, {}}; }
MenuItemDef sep() { return {}; }
MenuItemDef popup(std::string_view text, std::vector<MenuItemDef> items)
{
    return {K::Popup, 0, text, false, std::move(items)};
}
MenuItemDef special(K::Kind kind) { return {kind, 0, {}, false, {}}; }

MenuItemDef viewPopup()
{
    return popup("&View", {item(ViewToolbar), item(ViewStatusBar), sep(), item(ViewLineNumbers), item(ViewFaults)});
}

MenuItemDef optionsPopup()
{
    return popup("&Options", {item(Preferences)});
}

MenuItemDef helpPopup()
{
    return popup("&Help", {item(HelpContents), item(HelpIndex), sep(), item(HelpReference), sep(), item(About)});
}

MenuItemDef defaultBar()
{
    return popup("", {
        popup("&File", {item(New), item(Open), sep(), special(K::RecentFiles), sep(), item(Exit)}),
        viewPopup(),
        optionsPopup(),
        helpPopup(),
    });
}

MenuItemDef documentBar()
{
    return popup("", {
        popup("&File", {item(New), item(Open), item(Close), item(CloseAll), item(Save), item(SaveAs),
                        item(SaveAll), sep(), special(K::RecentFiles), sep(), item(Exit)}),
        // Redo follows Undo: the editor keeps a multi-level undo history.
        popup("&Edit", {item(Undo), item(Redo), sep(), item(Cut), item(Copy), item(Paste), item(Delete),
                        item(SelectAll), sep(), item(Find), grayed(FindNext), item(Replace), item(GoToLine), sep(),
                        item(SyntaxCheck), item(SyntaxDebug), item(NextFault), item(PreviousFault)}),
        viewPopup(),
        popup("F&ormat", {item(DecreaseIndent), item(IncreaseIndent), sep(), item(AutoIndent), item(ResetIndent),
                            sep(), item(ReindentSelection)}),
        special(K::InsertMain),
        optionsPopup(),
        popup("&Window", {item(WindowCascade), item(WindowTile), item(WindowArrange), special(K::WindowList)}),
        helpPopup(),
    });
}

MenuItemDef contextMenu()
{
    return popup("", {popup("", {
        special(K::InsertContext), sep(),
        item(Undo, "&Undo"), sep(),
        item(Cut, "Cu&t"), item(Copy, "&Copy"), item(Paste, "&Paste"), item(Delete, "&Delete"),
        item(SelectAll, "Select A&ll"), sep(),
        item(Find, "&Find"), item(FindNext, "Find &Next", true), item(Replace, "R&eplace"), sep(),
        item(SyntaxCheck, "Synta&x Check"),
    })});
}

}  // namespace

const MenuItemDef& menuResource(int menuId)
{
    static const MenuItemDef defaultMenuBar = defaultBar();
    static const MenuItemDef documentMenuBar = documentBar();
    static const MenuItemDef scriptViewMenu = contextMenu();
    switch (menuId) {
    case menu::DefaultBar: return defaultMenuBar;
    case menu::DocumentBar: return documentMenuBar;
    default: return scriptViewMenu;
    }
}

std::span<const int> toolbarButtons()
{
    return kToolbarButtons;
}

int toolbarImageIndex(int id)
{
    if (id == 0)
        return -1;
    int index = 0;
    for (int button : kToolbarButtons) {
        if (button == id)
            return index;
        if (button != 0)
            ++index;
    }
    return -1;
}

}  // namespace kez
