// The two commands on a real script view: the view takes them, the text and
// its undo history are the same after a run, and the lines shown and the
// caret at the end are scrolled into view.

#include "checker_ui/check_command.h"
#include "resources/command_ids.h"
#include "tests/checker_ui/check_run.h"
#include "tests/checker_ui/line_sources.h"
#include "tests/support/case_name.h"
#include "tests/support/standalone_view.h"
#include "view/kez_editor_view.h"
#include "view/view_command_registry.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace kez;
using namespace kez::test;

namespace {

using Answer = UserPrompts::Answer;

std::string longScript(int lines)
{
    std::string s = "(int n)";
    for (int i = 1; i < lines; ++i)
        s += "\r\n(= n " + std::to_string(i) + ")";
    return s;
}

class ViewCheck : public ::testing::Test {
protected:
    ViewCheck() { EXPECT_TRUE(shown.exposed()); }

    // The line holding the selection start lies inside the visible text area.
    bool selectionInSight() const
    {
        return view->viewport()->rect().contains(view->cursorRect(view->getSel().start));
    }

    ShownView shown;
    CKEZEditorView* view = shown.view();
};

// A run, however it ends, leaves the bytes, the modified flag and the undo
// and redo history as they were: undoing and redoing afterwards goes through
// the same texts as on a twin view that was never checked.
struct RunKind {
    const char* name;
    bool debug;
    std::deque<Press> presses;
};

void PrintTo(const RunKind& k, std::ostream* os) { *os << k.name; }

const RunKind kRuns[] = {
    {"SyntaxCheck", false, {}},
    {"SyntaxDebugToTheEnd", true, {}},
    {"SyntaxDebugExitOnLine3", true, {Press::Enter, Press::Enter, Press::ExitDebug}},
};

class TextAfterARun : public ViewCheck, public ::testing::WithParamInterface<RunKind> {};

TEST_P(TextAfterARun, BytesModifiedFlagAndHistoryUnchanged)
{
    for (const bool saved : {false, true}) {
        kez::test::StandaloneView twin;
        for (CKEZEditorView* v : {view, static_cast<CKEZEditorView*>(&twin)}) {
            v->setBytes("(int n)\r\n(= n 1)\r\n(foo");
            v->setSel(7, 7);
            v->replaceSel(" ; a", true);
            v->setSel(0, 0);
            v->replaceSel("(int m)\r\n", true);
            v->setSel(v->textLength(), v->textLength());
            v->replaceSel(")", true);
            v->undoEdit();  // one step to redo
            if (saved)
                v->setModified(false);
        }
        const std::string bytes = view->bytes();
        const bool modified = view->isModified();
        const int undoSteps = view->editor().document().undoSteps();

        runCheck(*view, GetParam().debug, Answer::No, GetParam().presses);

        EXPECT_EQ(view->bytes(), bytes);
        EXPECT_EQ(view->isModified(), modified);
        EXPECT_EQ(view->editor().document().undoSteps(), undoSteps) << "no undo step added";
        while (twin.canUndo()) {
            ASSERT_TRUE(view->canUndo());
            twin.undoEdit();
            view->undoEdit();
            EXPECT_EQ(view->bytes(), twin.bytes());
        }
        EXPECT_FALSE(view->canUndo()) << "no step lost or added";
        while (twin.canRedo()) {
            ASSERT_TRUE(view->canRedo());
            twin.redoEdit();
            view->redoEdit();
            EXPECT_EQ(view->bytes(), twin.bytes());
        }
        EXPECT_FALSE(view->canRedo());
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, TextAfterARun, ::testing::ValuesIn(kRuns),
                         kez::test::CaseName());

TEST_F(ViewCheck, SyntaxDebugShowsEachLineBehindItsDialog)
{
    view->setBytes(longScript(300));
    view->setSel(view->lineIndex(200), view->lineIndex(200));
    ScriptedPrompts prompts(view->services());
    prompts.reply = Answer::Yes;
    ScriptedDialogs dialogs(view->services());
    dialogs.answers = {Press::Enter, Press::Enter, Press::ExitDebug};
    std::vector<bool> inSight;
    std::vector<Selection> selected;
    dialogs.whileShown = [&](CheckTextDialog&) {
        inSight.push_back(selectionInSight());
        selected.push_back(view->getSel());
    };
    runSyntaxCheckCommand(*view, view->services(), true);

    ASSERT_EQ(selected.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(inSight[i]) << "line " << 201 + i;
        EXPECT_EQ(selected[i], (Selection{view->lineIndex(200 + i), view->lineIndex(201 + i)}));
    }
    // After Exit Debug the caret stands at the start of line 203, in sight.
    EXPECT_EQ(view->getSel(), (Selection{view->lineIndex(202), view->lineIndex(202)}));
    EXPECT_TRUE(selectionInSight());
    EXPECT_TRUE(dialogs.texts(QStringLiteral("Syntax Check Report")).empty());
}

TEST_F(ViewCheck, AfterTheReportTheCaretIsAtTheStartInSight)
{
    for (const bool debug : {false, true}) {
        view->setBytes(longScript(300));
        view->setSel(view->textLength(), view->textLength());
        view->ensureCursorVisible();
        ASSERT_GT(view->verticalScrollBar()->value(), 0);
        ScriptedPrompts prompts(view->services());
        prompts.reply = Answer::Yes;  // from the last line: its dialog, then the report
        ScriptedDialogs dialogs(view->services());
        runSyntaxCheckCommand(*view, view->services(), debug);
        EXPECT_EQ(dialogs.texts(QStringLiteral("Debug KEZ Script")).size(), debug ? 1u : 0u);
        EXPECT_EQ(dialogs.texts(QStringLiteral("Syntax Check Report")), std::vector<std::string>{"No errors in this script."});
        EXPECT_EQ(view->getSel(), (Selection{0, 0}));
        EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    }
}

TEST_F(ViewCheck, SyntaxCheckShowsItsReportOverTheStartOfTheScript)
{
    // The run puts the caret at the start in sight and then goes through the
    // lines without scrolling, wherever the view stood before.
    for (const int caretLine : {0, 150, 299}) {
        view->setBytes(longScript(300));
        view->setSel(view->lineIndex(caretLine), view->lineIndex(caretLine));
        view->scrollCaret();
        ScriptedPrompts prompts(view->services());
        ScriptedDialogs dialogs(view->services());
        int scrolledTo = -1;
        dialogs.whileShown = [&](CheckTextDialog&) { scrolledTo = view->verticalScrollBar()->value(); };
        runSyntaxCheckCommand(*view, view->services(), false);
        EXPECT_EQ(scrolledTo, 0) << caretLine;
    }
}

TEST_F(ViewCheck, TheViewTakesBothCommands)
{
    ViewCommandRegistry commands;
    addCheckCommands(commands);
    view->SetCommandRegistry(&commands);
    view->setBytes("(foo)");
    for (const int id : {cmd::SyntaxCheck, cmd::SyntaxDebug}) {
        CommandState state;
        state.enabled = false;
        EXPECT_TRUE(view->onUpdateCommand(id, state)) << id;
        EXPECT_TRUE(state.enabled) << id;
    }
    ScriptedPrompts prompts(view->services());
    ScriptedDialogs dialogs(view->services());
    EXPECT_TRUE(view->onCommand(cmd::SyntaxCheck));
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_TRUE(view->onCommand(cmd::SyntaxDebug));
    EXPECT_EQ(prompts.asked.size(), 1u);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    const std::string report = "!!! WARNING !!!\r\n\r\nUnrecognised function (foo) on line 1\r\n\r\n";
    EXPECT_EQ(dialogs.shown[0].text, report);
    EXPECT_EQ(dialogs.shown[1].title, QStringLiteral("Debug KEZ Script"));
    EXPECT_EQ(dialogs.shown[2].text, report);
    for (const ShownDialog& d : dialogs.shown)
        EXPECT_EQ(d.parent, shown.window()) << "the dialogs belong to the view's window";
}

}  // namespace
