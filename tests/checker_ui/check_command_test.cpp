// Syntax Check and Syntax Debug through the editor's command with scripted
// answers: which reports come up in which order, the selection and scrolling
// while stepping, where the caret ends, and the text left as it was. Run on
// each line source the editor has.

#include "tests/checker_ui/check_run.h"
#include "tests/checker_ui/line_sources.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

using namespace kez;
using namespace kez::test;

namespace {

using Answer = UserPrompts::Answer;

// Five lines: a declaration on line 2, faults on lines 1 and 3, line 5 uses
// the declared name.
const std::string kFiveLines = "(foo)\r\n(int n)\r\n(= n k)\r\n(do\r\n(= n 1))";
const std::string kFiveLinesReport =
    "!!! WARNING !!!\r\n\r\nUnrecognised function (foo) on line 1\r\n\r\n"
    "!!! WARNING !!!\r\n\r\nUndefined variable k in (=) function on line 3\r\n\r\n";

class OnASource : public ::testing::Test {
protected:
    EditOperations& ops() { return source->ops(); }
    void load(const std::string& text, int caret = 0)
    {
        source->load(text);
        ops().setSel(caret, caret);
    }
    // A line from its first character through its line break; the last
    // line through the text end (the run's temporary line break stands
    // beside the text, never in it).
    Selection lineSel(int line)
    {
        const int start = ops().lineIndex(line);
        const int next = ops().lineIndex(line + 1);
        return {start, next < 0 ? ops().textLength() : next};
    }

    std::unique_ptr<LineSource> source;
};

class CheckCommand : public OnASource, public ::testing::WithParamInterface<SourceFactory> {
protected:
    void SetUp() override { source = GetParam().make(); }
};

TEST_P(CheckCommand, SyntaxCheckShowsTheReportThenTheCaretAtTheStart)
{
    load(kFiveLines, 12);
    const CheckRun run = runCheck(ops(), false);
    EXPECT_TRUE(run.questions.empty());
    EXPECT_TRUE(run.steps.empty());
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.selectionAfter, (Selection{0, 0}));
    ASSERT_FALSE(run.scrolls.empty());
    EXPECT_EQ(run.scrolls.back(), (Selection{0, 0})) << "the caret at the start, scrolled into view";
    EXPECT_EQ(allText(ops()), kFiveLines);
}

TEST_P(CheckCommand, ReportsOfTheRun)
{
    load(kFiveLines);
    EXPECT_EQ(runCheck(ops(), false).reports, std::vector<std::string>{kFiveLinesReport});

    // Yes on line 5: line 5 first; n, declared on line 2, counts there, and
    // the faults of lines 1 and 3 stand in the final report.
    ops().setSel(ops().lineIndex(4) + 3, ops().lineIndex(4) + 3);
    const CheckRun fromLine5 = runCheck(ops(), true, Answer::Yes);
    ASSERT_EQ(fromLine5.steps.size(), 1u);
    EXPECT_EQ(fromLine5.steps[0].report, "Line 5\r\n\r\nNo errors on this line.\r\n\r\n");
    EXPECT_EQ(fromLine5.reports, std::vector<std::string>{kFiveLinesReport});

    // No: every line from line 1, with its faults and the running count.
    const CheckRun all = runCheck(ops(), true, Answer::No);
    const std::vector<std::string> lines = {
        "Line 1\r\n\r\n!!! WARNING !!!\r\n\r\nUnrecognised function (foo) on this line!\r\n\r\n",
        "Line 2\r\n\r\nNo errors on this line.\r\n\r\n",
        "Line 3\r\n\r\n!!! WARNING !!!\r\n\r\nUndefined variable k in (=) function on this line!\r\n\r\n",
        "Line 4\r\n\r\nNo errors on this line.\r\n\r\nUnclosed parenthesis Count 1",
        "Line 5\r\n\r\nNo errors on this line.\r\n\r\n",
    };
    ASSERT_EQ(all.steps.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(all.steps[i].report, lines[i]);
}

TEST_P(CheckCommand, TwoRunsGiveTheSameReport)
{
    load(kFiveLines);
    const CheckRun first = runCheck(ops(), false);
    const CheckRun second = runCheck(ops(), false);
    EXPECT_EQ(first.reports, second.reports);
    const CheckRun debug = runCheck(ops(), true);
    EXPECT_EQ(debug.reports, first.reports) << "Syntax Debug to the end reports as Syntax Check";
}

struct DebugCase {
    const char* name;
    int caretLine;
    Answer reply;
    std::deque<Press> presses;
    int firstLine;     // one-based line of the first Debug dialog
    int dialogs;       // Debug dialogs shown
    bool report;       // the Check Report dialog followed
    int caretLineAfter;
};

void PrintTo(const DebugCase& c, std::ostream* os) { *os << c.name; }

const DebugCase kDebugCases[] = {
    {"NoStartsAtLine1", 3, Answer::No, {}, 1, 5, true, 0},
    {"YesStartsAtTheCaretLine", 4, Answer::Yes, {}, 5, 1, true, 0},
    {"YesOnLine3NextToTheEnd", 2, Answer::Yes, {Press::NextLine, Press::Enter}, 3, 3, true, 0},
    {"ExitDebugOnLine3", 0, Answer::No, {Press::Enter, Press::NextLine, Press::ExitDebug}, 1, 3, false, 2},
    {"EscOnLine3", 0, Answer::No, {Press::Enter, Press::Enter, Press::Esc}, 1, 3, false, 2},
    {"EscOnTheFirstShownLine", 1, Answer::Yes, {Press::Esc}, 2, 1, false, 1},
};

class DebugSteps : public OnASource, public ::testing::WithParamInterface<std::tuple<SourceFactory, DebugCase>> {
protected:
    void SetUp() override { source = std::get<0>(GetParam()).make(); }
    const DebugCase& c() { return std::get<1>(GetParam()); }
};

TEST_P(DebugSteps, DialogsCaretAndText)
{
    load(kFiveLines);
    ops().setSel(ops().lineIndex(c().caretLine) + 1, ops().lineIndex(c().caretLine) + 1);
    const CheckRun run = runCheck(ops(), true, c().reply, c().presses);

    ASSERT_EQ(run.questions.size(), 1u);
    EXPECT_EQ(run.questions[0].text, QStringLiteral("Start Debug Check at this line?"));
    ASSERT_EQ(static_cast<int>(run.steps.size()), c().dialogs);
    for (int i = 0; i < c().dialogs; ++i) {
        const int line = c().firstLine - 1 + i;
        const std::string header = "Line " + std::to_string(line + 1) + "\r\n\r\n";
        EXPECT_EQ(run.steps[i].report.substr(0, header.size()), header);
        EXPECT_EQ(run.steps[i].selection, lineSel(line)) << "line " << line + 1 << " selected behind its dialog";
    }
    EXPECT_EQ(run.reports.size(), c().report ? 1u : 0u);
    const int caret = ops().lineIndex(c().caretLineAfter);
    EXPECT_EQ(run.selectionAfter, (Selection{caret, caret}));
    ASSERT_FALSE(run.scrolls.empty());
    EXPECT_EQ(run.scrolls.back(), (Selection{caret, caret})) << "the caret scrolled into view";
    EXPECT_EQ(allText(ops()), kFiveLines);
}

// Every line shown is selected in the view from its first character through
// its line break and scrolled into view before its dialog comes up. (Lines
// before the start line are examined too, but the view is not moved over
// them: nothing repaints before the first dialog.)
TEST_P(CheckCommand, SyntaxDebugSelectsAndScrollsEachShownLine)
{
    load(kFiveLines);
    ops().setSel(ops().lineIndex(2), ops().lineIndex(2));
    const CheckRun run = runCheck(ops(), true, Answer::Yes);
    ASSERT_EQ(run.steps.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const DebugStep& step = run.steps[i];
        ASSERT_GT(step.scrollsBefore, 0u);
        EXPECT_EQ(run.scrolls[step.scrollsBefore - 1], lineSel(2 + i)) << "line " << 3 + i;
        EXPECT_EQ(step.selection, lineSel(2 + i)) << "line " << 3 + i;
    }
}

// Yes starts at the line of the selection's start, whichever way it was made.
TEST_P(CheckCommand, YesWithASelectionStartsAtItsFirstLine)
{
    load(kFiveLines);
    for (const auto& [from, to] : {std::pair{ops().lineIndex(1) + 2, ops().lineIndex(3) + 1},
                                   std::pair{ops().lineIndex(3) + 1, ops().lineIndex(1) + 2}}) {
        ops().setSel(from, to);
        const CheckRun run = runCheck(ops(), true, Answer::Yes, {Press::ExitDebug});
        ASSERT_EQ(run.steps.size(), 1u);
        EXPECT_EQ(run.steps[0].report.substr(0, 8), "Line 2\r\n");
        EXPECT_EQ(run.selectionAfter, (Selection{ops().lineIndex(1), ops().lineIndex(1)}));
    }
}

TEST_P(CheckCommand, EmptyTextAndTextEndingInALineBreak)
{
    for (const std::string& text : {std::string(), std::string("(int n)\r\n")}) {
        load(text);
        const CheckRun check = runCheck(ops(), false);
        EXPECT_EQ(check.reports, std::vector<std::string>{"No errors in this script."});
        const CheckRun debug = runCheck(ops(), true);
        EXPECT_EQ(static_cast<int>(debug.steps.size()), ops().lineCount());
        EXPECT_EQ(allText(ops()), text);
        EXPECT_EQ(ops().getSel(), (Selection{0, 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, CheckCommand, ::testing::ValuesIn(lineSources()),
                         kez::test::CaseName());
INSTANTIATE_TEST_SUITE_P(Sources, DebugSteps,
                         ::testing::Combine(::testing::ValuesIn(lineSources()), ::testing::ValuesIn(kDebugCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
