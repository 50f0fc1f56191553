#include "view/find_replace.h"

#include "resources/command_ids.h"
#include "textcore/text_buffer.h"
#include "view/dialog_runner.h"
#include "view/find_dialog.h"
#include "view/kez_editor_view.h"
#include "view/replace_dialog.h"
#include "view/user_prompts.h"
#include "view/view_command_registry.h"
#include "view/view_services.h"

#include <QApplication>

#include <vector>

namespace kez {

namespace {

// The window of the view the dialogs search. Between two showings of the
// Replace dialog the application has no active window (the dialog just
// closed was it, and the window manager has not yet handed the focus back),
// so the active window cannot serve as the owner of the next one.
QWidget* windowOf(EditOperations& ops)
{
    auto* widget = dynamic_cast<QWidget*>(&ops);
    return widget ? widget->window() : nullptr;
}

// Runs a Find or Replace dialog on values, modal to owner (the active
// window when null); the values come back unless the dialog was cancelled.
// A dialog ended by other means than its buttons (closed by the window
// manager, say) counts as cancelled.
template <class Dialog>
int runSearchDialog(DialogRunner& runner, SearchState& values, QWidget* owner)
{
    Dialog dialog(owner ? owner : QApplication::activeWindow());
    dialog.setValues(values);
    int result = runner.run(dialog);
    if (result == QDialog::Rejected)
        result = search_result::Cancel;
    if (result != search_result::Cancel)
        values = dialog.values(values);
    return result;
}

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
    return {view.GetFindText(), view.GetReplaceText(), view.GetSearchDown(), view.GetMatchCase()};
}

void storeSearchState(CKEZEditorView& view, const SearchState& state)
{
    view.SetFindText(state.find);
    view.SetReplaceText(state.replace);
    view.SetSearchDown(state.searchDown);
    view.SetMatchCase(state.matchCase);
}

}  // namespace

int QtSearchDialogs::runFind(SearchState& values, QWidget* owner)
{
    return runSearchDialog<FindDialog>(*m_services.dialogs, values, owner);
}

int QtSearchDialogs::runReplace(SearchState& values, QWidget* owner)
{
    return runSearchDialog<ReplaceDialog>(*m_services.dialogs, values, owner);
}

bool findNext(EditOperations& ops, ViewServices& services, std::string_view what, bool forward, bool matchCase)
{
    if (what.empty() || !ops.findNext(what, forward, matchCase)) {
        services.prompts->beep();
        return false;
    }
    ops.scrollCaret();
    return true;
}

bool replaceSelection(EditOperations& ops, ViewServices& services, std::string_view what, bool forward,
                      bool matchCase, std::string_view replacement)
{
    const Selection sel = ops.getSel();
    if (sel.end - sel.start == static_cast<int>(what.size()) && !what.empty()
        && sameText(ops.selectedText(), what, matchCase)) {
        ops.replaceSel(replacement, true);
        // Searching up goes on before the new text, never inside it.
        if (!forward)
            ops.setSel(sel.start, sel.start);
    }
    return findNext(ops, services, what, forward, matchCase);
}

int replaceAll(EditOperations& ops, ViewServices& services, std::string_view what, std::string_view replacement,
               bool matchCase)
{
    if (what.empty()) {
        services.prompts->beep();
        return 0;
    }
    if (auto* control = dynamic_cast<EditControl*>(&ops)) {
        // On the document in one pass and one step.
        const int count = control->replaceAll(what, replacement, matchCase);
        if (count == 0)
            services.prompts->beep();
        if (count <= 0)
            return 0;
        ops.scrollCaret();
        return count;
    }
    const Selection before = ops.getSel();
    ops.setSel(0, -1);
    const std::string text = ops.selectedText();
    ops.setSel(before.start, before.end);
    const std::vector<int> hits = occurrencesInOnePass(text, what, matchCase);
    if (hits.empty()) {
        services.prompts->beep();
        return 0;
    }
    {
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

void onEditFind(EditOperations& ops, ViewServices& services, SearchState& state)
{
    if (std::string selected = ops.selectedText(); !selected.empty())
        state.find = std::move(selected);
    SearchState values = state;
    if (services.searchDialogs->runFind(values, windowOf(ops)) != search_result::Ok)
        return;
    state.find = values.find;
    state.searchDown = values.searchDown;
    state.matchCase = values.matchCase;
    findNext(ops, services, state.find, state.searchDown, state.matchCase);
}

void onEditFindNext(EditOperations& ops, ViewServices& services, const SearchState& state)
{
    if (!canFindNext(state))
        return;
    findNext(ops, services, state.find, state.searchDown, state.matchCase);
}

void onEditReplace(EditOperations& ops, ViewServices& services, SearchState& state)
{
    if (std::string selected = ops.selectedText(); !selected.empty())
        state.find = std::move(selected);
    for (;;) {
        SearchState values = state;
        const int result = services.searchDialogs->runReplace(values, windowOf(ops));
        if (result == search_result::Cancel)
            return;
        switch (result) {
        case search_result::FindNext:
            state = values;
            findNext(ops, services, state.find, state.searchDown, state.matchCase);
            break;
        case search_result::Replace:
            state = values;
            replaceSelection(ops, services, state.find, state.searchDown, state.matchCase, state.replace);
            break;
        case search_result::ReplaceAll:
            state = values;
            replaceAll(ops, services, state.find, state.replace, state.matchCase);
            break;
        default:
            break;
        }
    }
}

void addFindReplaceCommands(ViewCommandRegistry& registry)
{
    registry.add(cmd::Find, [](CKEZEditorView& view, int) {
        SearchState state = searchStateOf(view);
        onEditFind(view, view.services(), state);
        storeSearchState(view, state);
    });
    registry.add(
        cmd::FindNext, [](CKEZEditorView& view, int) { onEditFindNext(view, view.services(), searchStateOf(view)); },
        [](CKEZEditorView& view, int, CommandState& state) { state.enabled = !view.GetFindText().empty(); });
    registry.add(cmd::Replace, [](CKEZEditorView& view, int) {
        SearchState state = searchStateOf(view);
        onEditReplace(view, view.services(), state);
        storeSearchState(view, state);
    });
}

}  // namespace kez
