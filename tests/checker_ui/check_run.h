#pragma once
// Drives one Syntax Check or Syntax Debug run through the editor's command
// with scripted answers, on any line source, and records what the user saw:
// every dialog with the selection behind it, and each scroll of the caret.

#include "checker_ui/check_command.h"
#include "tests/checker_ui/scripted_answers.h"
#include "tests/textcore/forwarding_edit_operations.h"

#include <string>
#include <vector>

namespace kez::test {

// Passes every operation on to a line source, noting each scroll with the
// selection it scrolled to.
class WatchedOps final : public ForwardingEditOperations {
public:
    using ForwardingEditOperations::ForwardingEditOperations;

    std::vector<Selection> scrolls;

    void scrollCaret() override
    {
        scrolls.push_back(getSel());
        ForwardingEditOperations::scrollCaret();
    }
};

struct DebugStep {
    std::string report;
    Selection selection;     // behind the dialog
    std::size_t scrollsBefore;  // scrolls made before the dialog came up
};

struct CheckRun {
    std::vector<DebugStep> steps;          // Debug dialogs in order
    std::vector<std::string> reports;      // Check Report dialogs
    std::vector<AskedQuestion> questions;
    std::vector<Selection> scrolls;
    Selection selectionAfter;
};

// The whole text, read through the operations (the selection is kept).
inline std::string allText(EditOperations& ops)
{
    const Selection keep = ops.getSel();
    ops.setSel(0, -1);
    std::string text = ops.selectedText();
    ops.setSel(keep.start, keep.end);
    return text;
}

// Runs the command on ops: reply answers the start-line question, presses the
// Debug dialogs (Enter once they are used up). command runs it with the
// services that answer; by default the editor's command function.
template <typename Command>
CheckRun runCheck(EditOperations& ops, bool debug, UserPrompts::Answer reply, std::deque<Press> presses,
                  Command command)
{
    ViewServices services;
    ScriptedPrompts prompts(services);
    prompts.reply = reply;
    ScriptedDialogs dialogs(services);
    dialogs.answers = std::move(presses);
    WatchedOps watched(ops);
    CheckRun run;
    dialogs.whileShown = [&](CheckTextDialog& d) {
        if (d.windowTitle() == QLatin1String("Debug KEZ Script"))
            run.steps.push_back({d.m_strText, ops.getSel(), watched.scrolls.size()});
        else
            run.reports.push_back(d.m_strText);
    };
    command(watched, services, debug);
    run.questions = prompts.asked;
    run.scrolls = watched.scrolls;
    run.selectionAfter = ops.getSel();
    return run;
}

inline CheckRun runCheck(EditOperations& ops, bool debug, UserPrompts::Answer reply = UserPrompts::Answer::No,
                         std::deque<Press> presses = {})
{
    return runCheck(ops, debug, reply, std::move(presses),
                    [](EditOperations& o, ViewServices& s, bool d) { runSyntaxCheckCommand(o, s, d); });
}

}  // namespace kez::test
