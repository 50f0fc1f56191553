#pragma once
// Stand-in for the checker engine until it is in the tree: walks the lines
// as the engine does (temporary line break, selection and scrolling, the
// dialogs' order) and reports no fault. Used only when checker/checker.h is
// missing.

#include "check_ui.h"
#include "edit_operations.h"

namespace kez {

void CheckSyntax(EditOperations& ops, CheckUi& ui, bool debug);

}  // namespace kez
