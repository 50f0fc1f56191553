#pragma once
// The writing help of the script view, attached to every view: completion
// (completion_popup.h), placeholders as tab stops (placeholder_stepping.h),
// the call's form at the caret (call_hint.h) and the Format menu's
// Re-indent Selection.

#include <Qt>

class CKEZEditorView;
class QFrame;

namespace kez {

class ViewCommandRegistry;

// Adds Re-indent Selection and the call's form in the message pane to the
// script views' commands.
void addWritingHelpCommands(ViewCommandRegistry& registry);

namespace WritingHelp {
// Gives view its writing help (the helpers are the view's children).
void attach(CKEZEditorView& view);
}  // namespace WritingHelp

// The window flags of the completion list and the call's hint: windows of
// their own over the view that never take the focus or the keys from it.
inline constexpr Qt::WindowFlags kFloatingWindowFlags =
    Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
// Gives a window made with those flags the rest: shown without activation,
// no focus, a one-pixel frame; tooltip colours when tooltipColours.
void setUpFloatingWindow(QFrame& window, bool tooltipColours);

// Re-indents the selected lines, or the whole script when nothing is
// selected, as one undo step: each line's leading blanks become a tab for
// every parenthesis still open at its start (see reindent.h).
void reindentSelection(CKEZEditorView& view);

}  // namespace kez
