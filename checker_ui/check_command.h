#pragma once
// Syntax Check (F5) and Syntax Debug (F7) on a script view: one check run on
// the view's text with the editor's dialogs. The view's command handlers
// call this.

namespace kez {

class EditOperations;

// Runs CheckSyntax on view with the start-line question and the Debug and
// Check Report dialogs; debug selects Syntax Debug. If view is a widget the
// dialogs belong to its window.
void RunSyntaxCheckCommand(EditOperations& view, bool debug);

}  // namespace kez
