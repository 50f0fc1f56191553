#include "find_replace.h"

#include "code_page.h"
#include "command_ids.h"
#include "dialog_runner.h"
#include "find_dialog.h"
#include "kezeditorview.h"
#include "replace_dialog.h"
#include "text_buffer.h"
#include "user_prompts.h"

#include <QApplication>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <mutex>
#include <vector>

namespace kez {

namespace {

// The window of the view whose command shows the dialogs. Between two
// showings of the Replace dialog the application has no active window (the
// dialog just closed was it, and the window manager has not yet handed the
// focus back), so the active window cannot serve as the owner.
QPointer<QWidget> g_owner;

class DialogOwner {
public:
    explicit DialogOwner(QWidget& view) : m_before(g_owner) { g_owner = view.window(); }
    ~DialogOwner() { g_owner = m_before; }
    DialogOwner(const DialogOwner&) = delete;
    DialogOwner& operator=(const DialogOwner&) = delete;

private:
    QPointer<QWidget> m_before;
};

QWidget* dialogOwner()
{
    return g_owner ? g_owner.data() : QApplication::activeWindow();
}

// Runs a Find or Replace dialog on values, modal to the view's window; the
// values come back unless the dialog was cancelled. A dialog ended by other
// means than its buttons (closed by the window manager, say) counts as
// cancelled.
template <class Dialog>
int runSearchDialog(SearchState& values)
{
    Dialog dialog(dialogOwner());
    dialog.setValues(values);
    int result = dialogRunner().run(dialog);
    if (result == QDialog::Rejected)
        result = search_result::Cancel;
    if (result != search_result::Cancel)
        values = dialog.values(values);
    return result;
}

// The real dialogs, modal to the view's window.
class QtSearchDialogs final : public SearchDialogs {
public:
    int runFind(SearchState& values) override { return runSearchDialog<FindDialog>(values); }
    int runReplace(SearchState& values) override { return runSearchDialog<ReplaceDialog>(values); }
};

SearchDialogs* g_installed = nullptr;

// Starts of the occurrences met going once through text from its start,
// each search going on after the occurrence before.
std::vector<int> occurrencesInOnePass(std::string_view text, std::string_view what, bool matchCase)
{
    std::vector<int> hits;
    int from = 0;
    const int last = static_cast<int>(text.size()) - static_cast<int>(what.size());
    while (from <= last) {
        const int hit = findInText(text, what, from, true, matchCase);
        if (hit < from)  // none left, or wrapped to the start
            break;
        hits.push_back(hit);
        from = hit + static_cast<int>(what.size());
    }
    return hits;
}

SearchState searchStateOf(const CKEZEditorView& view)
{
    return {view.findText(), view.replaceText(), view.searchDown(), view.matchCase()};
}

void storeSearchState(CKEZEditorView& view, const SearchState& state)
{
    view.setFindText(state.find);
    view.setReplaceText(state.replace);
    view.setSearchDown(state.searchDown);
    view.setMatchCase(state.matchCase);
}

// Replace All straight on the control's document, one edit block, the
// widget's cursor untouched until the end: moving the widget's cursor per
// occurrence costs a layout each time. Declines (returning false) when an
// occurrence starts or ends inside a CR LF pair or a replacement could form
// a new one with its neighbours; the edit operations handle those.
bool replaceInControl(EditControl& control, std::string_view text, const std::vector<int>& hits, int length,
                      std::string_view replacement)
{
    if (!replacement.empty() && (replacement.front() == '\n' || replacement.back() == '\r'))
        return false;
    const auto size = static_cast<int>(text.size());
    for (const int hit : hits)
        if ((hit > 0 && text[hit - 1] == '\r') || (hit + length < size && text[hit + length] == '\n'))
            return false;

    // A byte position is the widget position plus the CR LF pairs before it.
    std::vector<int> starts;
    std::vector<int> lengths;
    starts.reserve(hits.size());
    lengths.reserve(hits.size());
    int pairs = 0;
    auto next = text.find("\r\n");
    for (const int hit : hits) {
        for (; next != std::string_view::npos && next < static_cast<std::size_t>(hit); next = text.find("\r\n", next + 2))
            ++pairs;
        int inside = 0;
        for (; next != std::string_view::npos && next < static_cast<std::size_t>(hit + length);
             next = text.find("\r\n", next + 2))
            ++inside;
        starts.push_back(hit - pairs);
        lengths.push_back(length - inside);
        pairs += inside;
    }
    const QString shown = codepage::toDisplay(replacement);
    // The control's own step, so that undo brings the caret back and typing
    // afterwards is a step of its own.
    CompoundEdit step(control);
    QTextCursor cursor(control.document());
    for (std::size_t i = hits.size(); i-- > 0;) {
        cursor.setPosition(starts[i]);
        cursor.setPosition(starts[i] + lengths[i], QTextCursor::KeepAnchor);
        cursor.insertText(shown);
    }
    return true;
}

}  // namespace

SearchDialogs& searchDialogs()
{
    static QtSearchDialogs qtDialogs;
    return g_installed ? *g_installed : qtDialogs;
}

void setSearchDialogs(SearchDialogs* d)
{
    g_installed = d;
}

bool findNext(EditOperations& ops, std::string_view what, bool forward, bool matchCase)
{
    if (what.empty() || !ops.findNext(what, forward, matchCase)) {
        prompts().beep();
        return false;
    }
    ops.scrollCaret();
    return true;
}

bool replaceSelection(EditOperations& ops, std::string_view what, bool forward, bool matchCase,
                      std::string_view replacement)
{
    const Selection sel = ops.getSel();
    if (sel.end - sel.start == static_cast<int>(what.size()) && !what.empty()
        && sameText(ops.selectedText(), what, matchCase)) {
        ops.replaceSel(replacement, true);
        // Searching up goes on before the new text, never inside it.
        if (!forward)
            ops.setSel(sel.start, sel.start);
    }
    return findNext(ops, what, forward, matchCase);
}

int replaceAll(EditOperations& ops, std::string_view what, std::string_view replacement, bool matchCase)
{
    if (what.empty()) {
        prompts().beep();
        return 0;
    }
    auto* control = dynamic_cast<EditControl*>(&ops);
    std::string text;
    if (control) {
        text = control->bytes();
    } else {
        const Selection before = ops.getSel();
        ops.setSel(0, -1);
        text = ops.selectedText();
        ops.setSel(before.start, before.end);
    }
    const std::vector<int> hits = occurrencesInOnePass(text, what, matchCase);
    if (hits.empty()) {
        prompts().beep();
        return 0;
    }
    if (!control || !replaceInControl(*control, text, hits, static_cast<int>(what.size()), replacement)) {
        // From the last occurrence back, so that the positions found in the
        // text as it was stay valid.
        CompoundEdit edit(ops);
        for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
            ops.setSel(*it, *it + static_cast<int>(what.size()));
            ops.replaceSel(replacement, true);
        }
    }
    const int growth = static_cast<int>(replacement.size()) - static_cast<int>(what.size());
    const int caret = hits.back() + static_cast<int>(hits.size() - 1) * growth + static_cast<int>(replacement.size());
    ops.setSel(caret, caret);
    ops.scrollCaret();
    return static_cast<int>(hits.size());
}

bool canFindNext(const SearchState& state)
{
    return !state.find.empty();
}

void onEditFind(EditOperations& ops, SearchState& state)
{
    if (std::string selected = ops.selectedText(); !selected.empty())
        state.find = std::move(selected);
    SearchState values = state;
    if (searchDialogs().runFind(values) != search_result::Ok)
        return;
    state.find = values.find;
    state.searchDown = values.searchDown;
    state.matchCase = values.matchCase;
    findNext(ops, state.find, state.searchDown, state.matchCase);
}

void onEditFindNext(EditOperations& ops, const SearchState& state)
{
    if (!canFindNext(state))
        return;
    findNext(ops, state.find, state.searchDown, state.matchCase);
}

void onEditReplace(EditOperations& ops, SearchState& state)
{
    if (std::string selected = ops.selectedText(); !selected.empty())
        state.find = std::move(selected);
    for (;;) {
        SearchState values = state;
        const int result = searchDialogs().runReplace(values);
        if (result == search_result::Cancel)
            return;
        switch (result) {
        case search_result::FindNext:
            state = values;
            findNext(ops, state.find, state.searchDown, state.matchCase);
            break;
        case search_result::Replace:
            state = values;
            replaceSelection(ops, state.find, state.searchDown, state.matchCase, state.replace);
            break;
        case search_result::ReplaceAll:
            state = values;
            replaceAll(ops, state.find, state.replace, state.matchCase);
            break;
        default:
            break;
        }
    }
}

void registerFindReplaceCommands()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CKEZEditorView::registerCommand(cmd::Find, [](CKEZEditorView& view, int) {
            const DialogOwner owner(view);
            SearchState state = searchStateOf(view);
            onEditFind(view, state);
            storeSearchState(view, state);
        });
        CKEZEditorView::registerCommand(
            cmd::FindNext, [](CKEZEditorView& view, int) { onEditFindNext(view, searchStateOf(view)); },
            [](CKEZEditorView& view, int, CommandState& state) { state.enabled = !view.findText().empty(); });
        CKEZEditorView::registerCommand(cmd::Replace, [](CKEZEditorView& view, int) {
            const DialogOwner owner(view);
            SearchState state = searchStateOf(view);
            onEditReplace(view, state);
            storeSearchState(view, state);
        });
    });
}

}  // namespace kez
