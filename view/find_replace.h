#pragma once
// The Find, Find Next and Replace commands of a script view, written against
// the edit operations so that they run the same on the view and on a
// TextBuffer. The dialogs and the beep are the ViewServices' (its
// SearchDialogs, which tests replace with scripted answers, and its prompts).

#include "textcore/edit_operations.h"

#include <string>
#include <string_view>

class QWidget;

namespace kez {

class ViewCommandRegistry;
class ViewServices;
// A view's search state, kept between uses of the dialogs. The texts are
// 8-bit script text, like the script itself.
struct SearchState {
    std::string find;
    std::string replace;
    bool searchDown = true;
    bool matchCase = false;
};

// Results of the dialogs: the ids of the buttons that closed them.
namespace search_result {
inline constexpr int Ok = 1;           // the Find dialog's "Find Next"
inline constexpr int Cancel = 2;       // "Close" or Escape
inline constexpr int FindNext = 1023;  // the Replace dialog's "Find Next"
inline constexpr int Replace = 1022;
inline constexpr int ReplaceAll = 1019;
}  // namespace search_result

// Shows the Find and Replace dialogs. Each run fills the dialog from values,
// shows it modally to owner (the window of the view searched; null for the
// active window) and returns the id of the button that closed it; values
// are updated from the controls unless the result is Cancel. The real
// dialogs run through the services' dialog runner like every other dialog;
// this seam lets tests answer a level above it, with the values a user
// would have typed.
class SearchDialogs {
public:
    virtual ~SearchDialogs() = default;
    virtual int runFind(SearchState& values, QWidget* owner) = 0;
    virtual int runReplace(SearchState& values, QWidget* owner) = 0;
};

// The real dialogs.
class QtSearchDialogs final : public SearchDialogs {
public:
    explicit QtSearchDialogs(ViewServices& services) : m_services(services) {}
    int runFind(SearchState& values, QWidget* owner) override;
    int runReplace(SearchState& values, QWidget* owner) override;

private:
    ViewServices& m_services;
};

// Find (Ctrl+F): a selection becomes the search text at once, then the Find
// dialog; on "Find Next" the values are kept and the next occurrence selected.
void onEditFind(EditOperations& ops, ViewServices& services, SearchState& state);
// Find Next (F3): repeats the stored search; nothing when no text is stored.
void onEditFindNext(EditOperations& ops, ViewServices& services, const SearchState& state);
// Find Next is enabled only while a search text is stored.
bool canFindNext(const SearchState& state);
// Replace (Ctrl+H): the Replace dialog, reopened after each of its buttons
// with the values just entered, until it is closed.
void onEditReplace(EditOperations& ops, ViewServices& services, SearchState& state);

// The edit-view operations behind the commands. Each beeps through the
// services' prompts and keeps the selection when it finds nothing.

// Selects the next occurrence in the given direction, wrapping around.
bool findNext(EditOperations& ops, ViewServices& services, std::string_view what, bool forward, bool matchCase);
// Replaces the selection if it is an occurrence of what, then selects the
// next occurrence; without a selected occurrence only selects the next one.
bool replaceSelection(EditOperations& ops, ViewServices& services, std::string_view what, bool forward,
                      bool matchCase, std::string_view replacement);
// Goes once through the text from its start, replacing each occurrence and
// going on after it, so text just inserted is never searched again. One undo
// step; the caret ends after the last replacement. Returns the count.
int replaceAll(EditOperations& ops, ViewServices& services, std::string_view what, std::string_view replacement,
               bool matchCase);

// Adds Find, Find Next (enabled only while the view holds a search text) and
// Replace to the script views' commands.
void addFindReplaceCommands(ViewCommandRegistry& registry);

}  // namespace kez
