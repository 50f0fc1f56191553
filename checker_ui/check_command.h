#pragma once
// Syntax Check (F5) and Syntax Debug (F7) on a script view: one check run on
// the view's text with the editor's dialogs.

class CKEZEditorView;

namespace kez {

class EditOperations;
class ViewCommandRegistry;
class ViewServices;

// Runs CheckSyntax on view with the start-line question and the Debug and
// Check Report dialogs, shown through services; debug selects Syntax Debug.
// If view is a widget the dialogs belong to its window.
void runSyntaxCheckCommand(EditOperations& view, ViewServices& services, bool debug);

// The view's handlers of the two commands.
void OnSyntaxCheck(CKEZEditorView& view);
void OnSyntaxDebug(CKEZEditorView& view);

// Adds the two commands (kez::cmd::SyntaxCheck and SyntaxDebug) to the
// script views' commands, available whenever a script view is active.
void addCheckCommands(ViewCommandRegistry& registry);

}  // namespace kez
