// Go To Line: the dialog's range and first number, what OK does with numbers
// in and out of range, Cancel, and the command on a script view.

#include "resources/command_ids.h"
#include "tests/support/standalone_view.h"
#include "tests/view/beep_counter.h"
#include "view/dialog_runner.h"
#include "view/go_to_line.h"
#include "view/kez_editor_view.h"
#include "view/user_prompts.h"
#include "view/view_command_registry.h"
#include "view/view_services.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace kez;

namespace {

// Shows the dialog without a modal loop, notes what it shows, types `typed`
// over the number and presses Enter; Esc when the dialog is still up.
class TypedAnswer final : public DialogRunner {
public:
    explicit TypedAnswer(QString typed) : m_typed(std::move(typed)) {}

    QString title, label, firstNumber;
    bool stayedAfterEnter = false;

    int run(QDialog& dialog) override
    {
        auto& d = static_cast<GoToLineDialog&>(dialog);
        d.setResult(-1);
        d.show();
        title = d.windowTitle();
        label = static_cast<QLabel*>(d.control(dlg::GoToLineLabel))->text();
        firstNumber = d.numberBox()->text();
        d.numberBox()->selectAll();
        QTest::keyClick(d.numberBox(), Qt::Key_Backspace);
        QTest::keyClicks(d.numberBox(), m_typed);
        QTest::keyClick(d.numberBox(), Qt::Key_Return);
        stayedAfterEnter = d.isVisible();
        if (d.isVisible())
            QTest::keyClick(d.numberBox(), Qt::Key_Escape);
        return d.result();
    }

private:
    QString m_typed;
};

std::string fiveLines()
{
    return "(int n)\r\n(= n 1)\r\n\r\n  (= n 2)\r\n(= n 3)";
}

TEST(GoToLine, OkGoesToTheStartOfTheLineAndRefusesNumbersOutOfRange)
{
    const struct {
        const char* typed;
        int line;  // zero-based; -1: the dialog stays, Esc leaves the caret
    } cases[] = {
        {"1", 0}, {"3", 2}, {"4", 3}, {"5", 4}, {"0", -1}, {"6", -1}, {"", -1},
        {"-2", 1},  // the box takes digits only: the "-" is not typed
        {"99999999999", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        kez::test::StandaloneView view;
        view.setBytes(fiveLines());
        view.setSel(12, 14);  // on line 2
        test::BeepCounter beeps;
        TypedAnswer answer(QString::fromLatin1(c.typed));
        ViewServices services;
        services.prompts = &beeps;
        services.dialogs = &answer;
        runGoToLine(view, services, nullptr);
        EXPECT_EQ(answer.title, QStringLiteral("Go To Line"));
        EXPECT_EQ(answer.label, QStringLiteral("&Line number (1 - 5):"));
        EXPECT_EQ(answer.firstNumber, QStringLiteral("2"));
        if (c.line < 0) {
            EXPECT_TRUE(answer.stayedAfterEnter);
            EXPECT_GT(beeps.beeps, 0);
            EXPECT_EQ(view.getSel(), (Selection{12, 14}));
        } else {
            EXPECT_FALSE(answer.stayedAfterEnter);
            EXPECT_EQ(view.getSel(), (Selection{view.lineIndex(c.line), view.lineIndex(c.line)}));
            EXPECT_EQ(beeps.beeps, 0);
        }
        EXPECT_EQ(view.bytes(), fiveLines());
    }
}

TEST(GoToLine, TheViewTakesTheCommand)
{
    ViewCommandRegistry commands;
    addGoToLineCommand(commands);
    kez::test::StandaloneView view;
    view.SetCommandRegistry(&commands);
    view.setBytes(fiveLines());
    CommandState state;
    state.enabled = false;
    EXPECT_TRUE(view.onUpdateCommand(cmd::GoToLine, state));
    EXPECT_TRUE(state.enabled);
    TypedAnswer answer(QStringLiteral("4"));
    view.services().dialogs = &answer;
    EXPECT_TRUE(view.onCommand(cmd::GoToLine));
    EXPECT_EQ(answer.title, QStringLiteral("Go To Line"));
    EXPECT_EQ(answer.firstNumber, QStringLiteral("1"));
    EXPECT_EQ(view.getSel(), (Selection{view.lineIndex(3), view.lineIndex(3)}));
}

TEST(GoToLine, SelectLineTakesTheLineWithoutItsBreak)
{
    kez::test::StandaloneView view;
    view.setBytes(fiveLines());
    for (int line = 0; line < 5; ++line) {
        selectLine(view, line);
        const int start = view.lineIndex(line);
        EXPECT_EQ(view.getSel(), (Selection{start, start + view.lineLength(start)})) << line;
    }
    selectLine(view, 99);  // past the end: the last line
    EXPECT_EQ(view.getSel(), (Selection{view.lineIndex(4), view.textLength()}));
}

TEST(GoToLine, GrabForReview)
{
    const QString dir = qEnvironmentVariable("KEZ_GRAB_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set KEZ_GRAB_DIR to grab the dialog";
    test::BeepCounter beeps;
    GoToLineDialog d(beeps, 12, 1500);
    d.show();
    QTest::qWait(20);
    EXPECT_TRUE(d.grab().save(dir + QStringLiteral("/go_to_line.png")));
}

}  // namespace
