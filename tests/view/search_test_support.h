#pragma once
// Test doubles for the search commands: prompts that count beeps, and
// dialogs that answer from a script of steps, in services of their own.

#include "tests/view/beep_counter.h"
#include "view/find_replace.h"
#include "view/user_prompts.h"
#include "view/view_services.h"

#include <deque>
#include <functional>
#include <vector>

namespace kez::test {

// Each run of a dialog takes the next step: the step sees the values the
// dialog was filled with, may change them as a user would, and returns the
// button. With no step left the dialog is closed.
class ScriptedDialogs final : public SearchDialogs {
public:
    using Step = std::function<int(SearchState&)>;

    void then(Step step) { m_steps.push_back(std::move(step)); }

    int runFind(SearchState& values, QWidget*) override { return run(values, true); }
    int runReplace(SearchState& values, QWidget*) override { return run(values, false); }

    std::vector<SearchState> shown;  // the values each dialog opened with
    int findRuns = 0;
    int replaceRuns = 0;

private:
    int run(SearchState& values, bool find)
    {
        ++(find ? findRuns : replaceRuns);
        shown.push_back(values);
        if (m_steps.empty())
            return search_result::Cancel;
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        return step(values);
    }

    std::deque<Step> m_steps;
};

// A step that types the given values and presses button.
inline ScriptedDialogs::Step press(int button, SearchState typed)
{
    return [button, typed](SearchState& values) {
        values = typed;
        return button;
    };
}

// A step that presses button without changing anything.
inline ScriptedDialogs::Step press(int button)
{
    return [button](SearchState&) { return button; };
}

// Services whose beeps are counted and whose Find and Replace dialogs
// answer from a script.
struct SearchServices {
    SearchServices()
    {
        services.prompts = &beeps;
        services.searchDialogs = &dialogs;
    }
    BeepCounter beeps;
    ScriptedDialogs dialogs;
    ViewServices services;
};

}  // namespace kez::test
