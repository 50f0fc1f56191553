#pragma once
// Syntax Check and Syntax Debug on a text behind the edit operations: the
// check run line by line as the editor does it, selecting and scrolling to
// the lines and asking its user side (CheckUi) where to start and whether to
// go on. Knows nothing of widgets; the dialogs are in dialog_check_ui.h.

#include "checker_ui/check_ui.h"
#include "textcore/edit_operations.h"

namespace kez {

// One check run on the text, its reports shown through ui. debug false is
// Syntax Check: the script report, then the caret at the start of the text.
// debug true is Syntax Debug: asks for the start line, selects and scrolls to
// every line before examining it, shows the line reports from the start line
// on and stops at "Exit Debug" (caret at the start of the line just shown).
// The text is the same afterwards.
void CheckSyntax(EditOperations& text, CheckUi& ui, bool debug);

}  // namespace kez
