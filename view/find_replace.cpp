#include "find_replace.h"

#include "find_dialog.h"
#include "replace_dialog.h"
#include "text_buffer.h"
#include "user_prompts.h"

#include <QApplication>

#include <vector>

namespace kez {

namespace {

// A dialog ended by other means than its buttons (closed by the window
// manager, say) counts as closed.
int resultOf(int exec)
{
    return exec == QDialog::Rejected ? search_result::Cancel : exec;
}

// The real dialogs, modal to the active window.
class QtSearchDialogs final : public SearchDialogs {
public:
    int runFind(SearchState& values) override
    {
        FindDialog dialog(QApplication::activeWindow());
        dialog.setValues(values);
        const int result = resultOf(dialog.exec());
        if (result != search_result::Cancel)
            values = dialog.values(values);
        return result;
    }

    int runReplace(SearchState& values) override
    {
        ReplaceDialog dialog(QApplication::activeWindow());
        dialog.setValues(values);
        const int result = resultOf(dialog.exec());
        if (result != search_result::Cancel)
            values = dialog.values(values);
        return result;
    }
};

SearchDialogs* g_installed = nullptr;

bool sameText(std::string_view a, std::string_view b, bool matchCase)
{
    if (a.size() != b.size())
        return false;
    if (matchCase)
        return a == b;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldCase(static_cast<unsigned char>(a[i])) != foldCase(static_cast<unsigned char>(b[i])))
            return false;
    return true;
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
    const Selection before = ops.getSel();
    ops.setSel(0, -1);
    const std::string text = ops.selectedText();
    const std::vector<int> hits = occurrencesInOnePass(text, what, matchCase);
    if (hits.empty()) {
        ops.setSel(before.start, before.end);
        prompts().beep();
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

}  // namespace kez
