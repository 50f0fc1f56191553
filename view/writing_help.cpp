#include "view/writing_help.h"

#include "language/reindent.h"
#include "resources/command_ids.h"
#include "textcore/text_snapshot.h"
#include "view/call_hint.h"
#include "view/completion_popup.h"
#include "view/kez_editor_view.h"
#include "view/placeholder_stepping.h"
#include "view/user_prompts.h"
#include "view/view_command_registry.h"
#include "view/view_services.h"

#include <QFrame>

#include <algorithm>
#include <new>
#include <string>

namespace kez {

void addWritingHelpCommands(ViewCommandRegistry& registry)
{
    registry.add(cmd::ReindentSelection, [](CKEZEditorView& view, int) { reindentSelection(view); });
    // The message pane shows the call's form while the caret is in a call.
    registry.add(cmd::PaneMessage, {}, [](CKEZEditorView& view, int, CommandState& state) {
        const CallHint* hint = view.findChild<CallHint*>(QString(), Qt::FindDirectChildrenOnly);
        if (!hint || hint->text().isEmpty()) {
            state.enabled = false;
            return;
        }
        state.setText(hint->text());
    });
}

void setUpFloatingWindow(QFrame& window, bool tooltipColours)
{
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setFocusPolicy(Qt::NoFocus);
    window.setFrameStyle(QFrame::Box | QFrame::Plain);
    if (tooltipColours) {
        window.setAutoFillBackground(true);
        window.setBackgroundRole(QPalette::ToolTipBase);
        window.setForegroundRole(QPalette::ToolTipText);
    }
}

void WritingHelp::attach(CKEZEditorView& view)
{
    PlaceholderStepping::attach(view);
    CallHint::attach(view);
    // Last, so that its key filter runs first: Esc and Tab close or choose
    // in the list before they end or go on with the stepping.
    CompletionPopup::attach(view);
}

void reindentSelection(CKEZEditorView& view)
{
    const Selection sel = view.getSel();
    int firstLine = 0;
    int lastLine = -1;
    if (sel.start != sel.end) {
        firstLine = view.lineFromChar(sel.start);
        lastLine = view.lineFromChar(sel.end);
        // A selection that ends at a line's start leaves that line alone.
        if (lastLine > firstLine && view.lineIndex(lastLine) == sel.end)
            --lastLine;
    }
    std::vector<IndentEdit> edits;
    try {
        const std::string text = view.snapshot().text();
        edits = reindentEdits(text, firstLine, lastLine);
    } catch (const std::bad_alloc&) {
        view.services().prompts->messageBox(
            QStringLiteral("There is not enough memory to re-indent the script. The text is unchanged."),
            UserPrompts::Buttons::Ok, UserPrompts::Icon::Warning);
        return;
    }
    if (edits.empty())
        return;
    // The selection's ends move with the edits before them.
    auto moved = [&edits](int pos) {
        int delta = 0;
        for (const IndentEdit& e : edits) {
            if (e.start >= pos)
                break;
            if (pos < e.start + e.length)  // inside the old blanks
                return e.start + delta + std::min(pos - e.start, e.indentTabs);
            delta += e.indentTabs - e.length;
        }
        return pos + delta;
    };
    const int anchor = moved(view.anchorPosition());
    const int caret = moved(view.caretPosition());
    DocumentEditor& editor = view.editor();
    view.beginCompoundEdit();
    // From the last line up, so the earlier edits' positions hold.
    for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
        editor.setSel(it->start, it->start + it->length);
        editor.replaceSel(std::string(static_cast<std::size_t>(it->indentTabs), '\t'), true);
    }
    editor.select(anchor, caret);
    view.endCompoundEdit();
    view.scrollCaret();
}

}  // namespace kez
