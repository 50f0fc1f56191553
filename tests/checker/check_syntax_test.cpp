// CheckSyntax on a text behind the edit operations: Syntax Check and Syntax
// Debug with scripted answers, the selection, scrolling and undo flags the
// run uses, and the text left exactly as it was.

#include "checker/checker.h"
#include "checker_ui/check_stepping.h"
#include "tests/textcore/forwarding_edit_operations.h"
#include "textcore/text_buffer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using kez::CheckUi;
using kez::Selection;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// A TextBuffer that records what the run does to it.
class RecordingText final : public kez::test::ForwardingEditOperations {
public:
    explicit RecordingText(std::string text) : ForwardingEditOperations(m_buffer), m_buffer(std::move(text)) {}

    kez::TextBuffer m_buffer;
    std::vector<bool> replaceUndoFlags;
    std::vector<Selection> scrolledAt;  // the selection at every scrollCaret

    void scrollCaret() override { scrolledAt.push_back(getSel()); }
    void replaceSel(std::string_view text, bool canUndo) override
    {
        replaceUndoFlags.push_back(canUndo);
        ForwardingEditOperations::replaceSel(text, canUndo);
    }
};

// Answers from a script; records what it was shown and, for every line
// report, the selection and text behind it at that moment.
class ScriptedUi final : public CheckUi {
public:
    explicit ScriptedUi(const RecordingText& text, bool startAtCaret = false,
                        std::deque<LineAnswer> answers = {})
        : m_text(text), m_startAtCaret(startAtCaret), m_answers(std::move(answers))
    {
    }

    int questions = 0;
    std::vector<std::string> lineReports;
    std::vector<std::string> selectedLines;
    std::vector<std::string> scriptReports;

    bool askStartAtCaretLine() override
    {
        ++questions;
        return m_startAtCaret;
    }
    LineAnswer showLineReport(const std::string& report) override
    {
        lineReports.push_back(report);
        selectedLines.push_back(m_text.selectedText());
        if (m_answers.empty())
            return LineAnswer::NextLine;
        const LineAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    void showScriptReport(const std::string& report) override { scriptReports.push_back(report); }

private:
    const RecordingText& m_text;
    bool m_startAtCaret;
    std::deque<LineAnswer> m_answers;
};

const std::string kScript =
    "(int a)\r\n"
    "(int n)\r\n"
    "(foo)\r\n"
    "(= x 1)\r\n"
    "(= n 2)\r\n"
    "(do";

int lineStart(int line)
{
    const int starts[] = {0, 9, 18, 25, 34, 43};
    return starts[line];
}

TEST(SyntaxCheck, ShowsScriptReportAndPutsCaretAtStart)
{
    RecordingText text(kScript);
    text.setSel(20, 22);
    ScriptedUi ui(text);
    kez::CheckSyntax(text, ui, false);
    EXPECT_EQ(ui.questions, 0);
    EXPECT_TRUE(ui.lineReports.empty());
    ASSERT_EQ(ui.scriptReports.size(), 1u);
    EXPECT_EQ(ui.scriptReports[0], kez::checkText(kScript).scriptReport);
    EXPECT_EQ(text.m_buffer.text(), kScript);
    EXPECT_EQ(text.getSel(), (Selection{0, 0}));
    ASSERT_FALSE(text.scrolledAt.empty());
    EXPECT_EQ(text.scrolledAt.back(), (Selection{0, 0}));
}

TEST(SyntaxCheck, CleanScript)
{
    RecordingText text("(int n)\r\n(= n 1)");
    ScriptedUi ui(text);
    kez::CheckSyntax(text, ui, false);
    EXPECT_THAT(ui.scriptReports, ElementsAre("No errors in this script."));
    EXPECT_EQ(text.getSel(), (Selection{0, 0}));
}

TEST(SyntaxCheck, TwiceGivesTheSameReport)
{
    RecordingText text(kScript);
    ScriptedUi ui(text);
    kez::CheckSyntax(text, ui, false);
    kez::CheckSyntax(text, ui, false);
    ASSERT_EQ(ui.scriptReports.size(), 2u);
    EXPECT_EQ(ui.scriptReports[0], ui.scriptReports[1]);
}

TEST(SyntaxDebug, AnswerNoStartsAtLineOne)
{
    RecordingText text(kScript);
    text.setSel(36, 36);
    ScriptedUi ui(text, false);
    kez::CheckSyntax(text, ui, true);
    EXPECT_EQ(ui.questions, 1);
    ASSERT_EQ(ui.lineReports.size(), 6u);
    EXPECT_THAT(ui.lineReports[0], StartsWith("Line 1\r\n\r\n"));
    EXPECT_THAT(ui.lineReports[5], StartsWith("Line 6\r\n\r\n"));
    // Every line report is the one the same run gives without a view.
    std::vector<std::string> expected;
    const kez::CheckResult result =
        kez::checkText(kScript, [&](long long, const std::string& r) { expected.push_back(r); });
    EXPECT_EQ(ui.lineReports, expected);
    EXPECT_THAT(ui.scriptReports, ElementsAre(result.scriptReport));
    // Behind each report its line is selected, with its line break; the
    // last line's break is the run's temporary one.
    EXPECT_THAT(ui.selectedLines, ElementsAre("(int a)\r\n", "(int n)\r\n", "(foo)\r\n", "(= x 1)\r\n",
                                              "(= n 2)\r\n", "(do\r\n"));
    EXPECT_EQ(text.m_buffer.text(), kScript);
    EXPECT_EQ(text.getSel(), (Selection{0, 0}));
}

TEST(SyntaxDebug, EveryLineIsSelectedAndScrolledBeforeItIsExamined)
{
    RecordingText text(kScript);
    ScriptedUi ui(text);
    kez::CheckSyntax(text, ui, true);
    // After adding the temporary break, the caret at 0 is scrolled into view,
    // then each line in turn, then the caret at 0 once more.
    std::vector<Selection> expected{{0, 0}};
    for (int line = 0; line < 5; ++line)
        expected.push_back({lineStart(line), lineStart(line + 1)});
    expected.push_back({lineStart(5), static_cast<int>(kScript.size()) + 2});
    expected.push_back({0, 0});
    EXPECT_EQ(text.scrolledAt, expected);
    // The temporary break is added and removed outside the undo history.
    EXPECT_THAT(text.replaceUndoFlags, ElementsAre(false, false));
}

TEST(SyntaxDebug, AnswerYesStartsAtCaretLine)
{
    RecordingText text(kScript);
    text.setSel(lineStart(4) + 2, lineStart(5) + 1);  // selection starts on line 5
    ScriptedUi ui(text, true);
    kez::CheckSyntax(text, ui, true);
    ASSERT_EQ(ui.lineReports.size(), 2u);
    // n, declared on line 2, counts on line 5.
    EXPECT_EQ(ui.lineReports[0], "Line 5\r\n\r\nNo errors on this line.\r\n\r\n");
    EXPECT_THAT(ui.lineReports[1], StartsWith("Line 6\r\n\r\n"));
    // Faults of the lines before stand in the script report.
    ASSERT_EQ(ui.scriptReports.size(), 1u);
    EXPECT_EQ(ui.scriptReports[0],
              "!!! WARNING !!!\r\n\r\nUnrecognised function (foo) on line 3\r\n\r\n"
              "!!! WARNING !!!\r\n\r\nUndefined variable x in (=) function on line 4\r\n\r\n"
              "!!! WARNING !!!\r\n\r\nUnclosed parenthesis Count 1");
    EXPECT_EQ(text.m_buffer.text(), kScript);
}

TEST(SyntaxDebug, CaretOnLastLineThenNextLine)
{
    RecordingText text(kScript);
    text.setSel(lineStart(5) + 1, lineStart(5) + 1);
    ScriptedUi ui(text, true);
    kez::CheckSyntax(text, ui, true);
    ASSERT_EQ(ui.lineReports.size(), 1u);
    EXPECT_THAT(ui.lineReports[0], StartsWith("Line 6\r\n\r\n"));
    EXPECT_EQ(ui.scriptReports.size(), 1u);
}

TEST(SyntaxDebug, ExitDebugLeavesCaretAtReportedLine)
{
    RecordingText text(kScript);
    ScriptedUi ui(text, false, {CheckUi::LineAnswer::NextLine, CheckUi::LineAnswer::NextLine,
                                CheckUi::LineAnswer::ExitDebug});
    kez::CheckSyntax(text, ui, true);
    ASSERT_EQ(ui.lineReports.size(), 3u);
    EXPECT_THAT(ui.lineReports[2], StartsWith("Line 3\r\n\r\n"));
    EXPECT_TRUE(ui.scriptReports.empty());
    EXPECT_EQ(text.m_buffer.text(), kScript);
    EXPECT_EQ(text.getSel(), (Selection{lineStart(2), lineStart(2)}));
    EXPECT_EQ(text.scrolledAt.back(), (Selection{lineStart(2), lineStart(2)}));
    EXPECT_THAT(text.replaceUndoFlags, ElementsAre(false, false));
}

TEST(SyntaxDebug, AwkwardTextsStayTheSameAndReportAlike)
{
    // The last one names a function of line 1 in a fault of line 2, after
    // line 1's text has been handed back.
    for (const std::string& script : {std::string(), std::string("\r\n"), std::string("(do\r"),
                                     std::string("a\n"), std::string("x\r\n\r\n(foo"),
                                     std::string("(int n)\r\nx y\r\n(foo\r\nz 1")}) {
        RecordingText text(script);
        ScriptedUi ui(text);
        kez::CheckSyntax(text, ui, true);
        EXPECT_EQ(text.m_buffer.text(), script);
        EXPECT_EQ(static_cast<int>(ui.lineReports.size()), kez::TextBuffer(script).lineCount());
        EXPECT_EQ(ui.scriptReports, std::vector<std::string>{kez::checkText(script).scriptReport});
    }
}

}  // namespace
