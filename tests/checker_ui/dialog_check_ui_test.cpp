// The editor's answers to a check run: the start-line question and the two
// dialogs, with their parent window and the ordinary cursor while they wait.

#include "checker_ui/dialog_check_ui.h"
#include "tests/checker_ui/scripted_answers.h"
#include "tests/support/standalone_view.h"
#include "view/kez_editor_view.h"
#include "view/view_services.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kez;
using kez::test::Press;
using kez::test::ScriptedDialogs;
using kez::test::ScriptedPrompts;

namespace {

TEST(DialogCheckUi, AsksTheStartLineQuestion)
{
    const struct {
        UserPrompts::Answer reply;
        bool startAtCaret;
    } cases[] = {{UserPrompts::Answer::Yes, true}, {UserPrompts::Answer::No, false}};
    for (const auto& c : cases) {
        ViewServices services;
        ScriptedPrompts prompts(services);
        prompts.reply = c.reply;
        DialogCheckUi ui(services);
        EXPECT_EQ(ui.askStartAtCaretLine(), c.startAtCaret);
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].text, QStringLiteral("Start Debug Check at this line?"));
        EXPECT_EQ(prompts.asked[0].buttons, UserPrompts::Buttons::YesNo);
        EXPECT_EQ(prompts.asked[0].icon, UserPrompts::Icon::Question);
    }
}

TEST(DialogCheckUi, LineReportAnswers)
{
    const struct {
        Press press;
        CheckUi::LineAnswer answer;
    } cases[] = {
        {Press::Enter, CheckUi::LineAnswer::NextLine},
        {Press::NextLine, CheckUi::LineAnswer::NextLine},
        {Press::Esc, CheckUi::LineAnswer::ExitDebug},
        {Press::ExitDebug, CheckUi::LineAnswer::ExitDebug},
    };
    for (const auto& c : cases) {
        ViewServices services;
        ScriptedDialogs dialogs(services);
        dialogs.answers = {c.press};
        DialogCheckUi ui(services);
        EXPECT_EQ(ui.showLineReport("Line 4\r\n\r\nNo errors on this line.\r\n\r\n"), c.answer);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Debug KEZ Script"));
        EXPECT_EQ(dialogs.shown[0].text, "Line 4\r\n\r\nNo errors on this line.\r\n\r\n");
        EXPECT_EQ(dialogs.shown[0].boxText, QStringLiteral("Line 4\n\nNo errors on this line.\n\n"));
    }
}

TEST(DialogCheckUi, ScriptReportInTheCheckReportDialog)
{
    for (Press press : {Press::Enter, Press::Esc, Press::NextLine}) {
        ViewServices services;
        ScriptedDialogs dialogs(services);
        dialogs.answers = {press};
        DialogCheckUi ui(services);
        ui.showScriptReport("No errors in this script.");
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Syntax Check Report"));
        EXPECT_EQ(dialogs.shown[0].boxText, QStringLiteral("No errors in this script."));
    }
}

TEST(DialogCheckUi, DialogsBelongToTheViewsWindow)
{
    QWidget window;
    auto* view = new QWidget(&window);
    ViewServices services;
    ScriptedDialogs dialogs(services);
    DialogCheckUi ui(services, view);
    ui.showLineReport("Line 1\r\n\r\n");
    ui.showScriptReport("No errors in this script.");
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].parent, &window);
    EXPECT_EQ(dialogs.shown[1].parent, &window);
}

TEST(DialogCheckUi, OrdinaryCursorWhileADialogWaits)
{
    ViewServices services;
    ScriptedDialogs dialogs(services);
    ScriptedPrompts prompts(services);
    std::vector<Qt::CursorShape> seen;
    dialogs.whileShown = [&](CheckTextDialog&) { seen.push_back(QApplication::overrideCursor()->shape()); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DialogCheckUi ui(services);
    ui.showLineReport("Line 1\r\n\r\n");
    ui.showScriptReport("No errors in this script.");
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor) << "busy again after the dialog";
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(seen, (std::vector<Qt::CursorShape>{Qt::ArrowCursor, Qt::ArrowCursor}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace

namespace {

// The Debug dialog never hides the line it reports on.
TEST(DialogCheckUi, DebugDialogLeavesTheLineInSight)
{
    QWidget window;
    window.resize(800, 600);
    auto* view = new kez::test::StandaloneView(&window);
    view->setGeometry(window.rect());
    std::string text;
    for (int i = 1; i <= 200; ++i)
        text += "(int n" + std::to_string(i) + ")\r\n";
    view->setBytes(text);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    for (int line : {0, 40, 199}) {
        const int start = view->lineIndex(line);
        view->setSel(start, view->lineIndex(line + 1));
        view->verticalScrollBar()->setValue(line - 10);
        const QRect caret = view->cursorRect(start);
        const QRect lineRect(view->viewport()->mapToGlobal(QPoint(0, caret.top())),
                             QSize(view->viewport()->width(), caret.height()));

        ScriptedDialogs dialogs(view->services());
        QRect shownAt;
        dialogs.whileShown = [&](CheckTextDialog& d) { shownAt = d.frameGeometry(); };
        DialogCheckUi ui(view->services(), view);
        ui.showLineReport("Line 1\r\n\r\n");
        EXPECT_FALSE(shownAt.intersects(lineRect)) << "line " << line + 1;
    }
}

}  // namespace
