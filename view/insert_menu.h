#pragma once
// Builds an Insert popup of the template table into a QMenu, for the main
// menu bar and for the script view's right-button menu.

#include "view/template_table.h"

#include <functional>

class QMenu;

namespace kez {

// Fills menu with the entries of popup, in order: a submenu per nested popup,
// a separator per separator, and per command an action with its label, its
// status-line prompt in language as status tip, and its command id as data().
// Triggering such an action calls onCommand with the id.
void fillInsertMenu(QMenu& menu, const InsertMenuItem& popup, PromptLanguage language,
                    const std::function<void(int id)>& onCommand);

}  // namespace kez
