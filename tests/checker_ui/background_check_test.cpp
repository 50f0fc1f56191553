// Faults as you type on a real script view: the check runs after a pause,
// on a worker, and what it found is marked on the lines; the marks follow
// edits until the next run; a run that comes too late is dropped; F8 and
// Shift+F8 go round the faults; switched off, nothing runs.

#include "checker/analysis.h"
#include "checker_ui/background_check.h"
#include "checker_ui/check_options.h"
#include "checker_ui/fault_commands.h"
#include "resources/command_ids.h"
#include "tests/support/standalone_view.h"
#include "textcore/document_editor.h"
#include "textcore/text_snapshot.h"
#include "view/kez_editor_view.h"
#include "view/view_command_registry.h"

#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <string>

using namespace kez;

namespace kez {
// Readable marks in failure messages.
void PrintTo(const FaultMark& m, std::ostream* os)
{
    *os << "{line " << m.line << " [" << m.begin << ", " << m.end << ")" << (m.hasWord ? " word " : " line ")
        << m.message.toStdString() << "}";
}
}  // namespace kez

namespace {

// Faults on lines 2 (a word), 4 (no word) and 5 (a word).
const std::string kScript =
    "(int n 0)\r\n"
    "(foo 1)\r\n"
    "(= n 2)\r\n"
    "(message \"abc)\r\n"
    "(= zz 3)\r\n";

class BackgroundCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(640, 360);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.setBytes(kScript);
        check = new BackgroundCheck(view, options);
    }

    const TextDocument& document() const { return view.editor().document(); }

    // Waits until the faults shown are those of the text as it is.
    bool waitChecked()
    {
        return QTest::qWaitFor(
            [this] { return check->isIdle() && check->shownRevision() == document().revision(); }, 10000);
    }

    // The marks a fresh check of the current text gives.
    std::vector<FaultMark> freshMarks() const
    {
        const TextSnapshot text = document().snapshot();
        return faultMarksOf(analyse(text.text()).faults, text);
    }

    void type(const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&view, &press);
        }
    }

    // Positions of the view's own lines.
    int at(int line, int column) const { return view.lineIndex(line) + column; }

    CheckOptions options;
    kez::test::StandaloneView view;
    BackgroundCheck* check = nullptr;
};

TEST_F(BackgroundCheckTest, AfterAPauseAFaultyLineHasItsMarkAndMessage)
{
    ASSERT_TRUE(waitChecked());
    ASSERT_EQ(check->marks().count(), 3);
    // Typing a new fault: nothing runs while typing, the faults come after the pause.
    view.setSel(at(2, 1), at(2, 1));
    const int runs = check->runsStarted();
    type(QStringLiteral("x"));  // "(x= n 2)"
    EXPECT_EQ(check->runsStarted(), runs);
    QTest::qWait(BackgroundCheck::kPauseMs / 3);
    EXPECT_EQ(check->runsStarted(), runs);
    ASSERT_TRUE(waitChecked());
    EXPECT_EQ(check->runsStarted(), runs + 1);

    const FaultMarks& marks = check->marks();
    ASSERT_EQ(marks.count(), 4);
    const FaultMark& typed = marks.marks()[1];
    EXPECT_EQ(typed.line, 2);
    EXPECT_TRUE(typed.hasWord);
    EXPECT_EQ(view.textRange(typed.begin, typed.end), "x=");
    EXPECT_EQ(typed.message, QStringLiteral("Unrecognised function (x=)"));

    // Hovering the word shows the message; the line without a word is
    // underlined whole; between the faults there is no tooltip.
    EXPECT_EQ(marks.messagesAt(view.cursorRect(typed.begin + 1).center()), typed.message);
    const FaultMark& quotes = marks.marks()[2];
    EXPECT_FALSE(quotes.hasWord);
    EXPECT_EQ(marks.messagesAt(view.cursorRect(at(3, 12)).center()), QStringLiteral("Unclosed quotes"));
    EXPECT_EQ(marks.messagesAt(view.cursorRect(at(2, 6)).center()), QString());
    EXPECT_EQ(marks.messagesAt(view.cursorRect(at(0, 2)).center()), QString());

    // A real tooltip event over the word.
    QHelpEvent help(QEvent::ToolTip, view.cursorRect(typed.begin).center() + QPoint(2, 0),
                    view.viewport()->mapToGlobal(view.cursorRect(typed.begin).center()));
    QApplication::sendEvent(view.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), typed.message);
    QToolTip::hideText();

    // The margin has a mark on each faulty line and its tooltip names them.
    QWidget* margin = marks.margin();
    ASSERT_TRUE(margin->isVisible());
    EXPECT_GT(view.viewport()->x(), margin->x());
    EXPECT_EQ(marks.messagesOnLine(4), QStringLiteral("Undefined variable zz in (=) function"));
    EXPECT_EQ(marks.messagesOnLine(0), QString());
}

// The wave is painted under the fault's word and nowhere else on its line,
// and under the whole of a line without a word.
TEST_F(BackgroundCheckTest, TheWaveLiesUnderTheWord)
{
    ASSERT_TRUE(waitChecked());
    const FaultMarks& marks = check->marks();
    const QImage image = view.viewport()->grab().toImage();
    const QColor wave = marks.underlineColor();
    const auto redColumns = [&](int line) {
        const QRect r = view.cursorRect(view.lineIndex(line));
        std::vector<int> xs;
        for (int x = 0; x < image.width(); ++x)
            for (int y = r.bottom() - 5; y <= r.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - wave.red()) < 40 && c.green() < 160 && c.blue() < 160
                    && c.red() > c.green() + 60) {
                    xs.push_back(x);
                    break;
                }
            }
        return xs;
    };
    EXPECT_TRUE(redColumns(0).empty());
    EXPECT_TRUE(redColumns(2).empty());
    const std::vector<int> foo = redColumns(1);
    ASSERT_FALSE(foo.empty());
    EXPECT_GE(foo.front(), view.cursorRect(at(1, 1)).left() - 1);
    EXPECT_LE(foo.back(), view.cursorRect(at(1, 4)).left() + 1);
    EXPECT_GT(foo.back() - foo.front(), 2 * view.cellWidth());
    const std::vector<int> quotes = redColumns(3);
    ASSERT_FALSE(quotes.empty());
    EXPECT_LE(quotes.front(), view.cursorRect(at(3, 0)).left() + 1);
    EXPECT_GE(quotes.back(), view.cursorRect(at(3, 14)).left() - 2);
}

// Between runs the marks follow each edit to where a fresh check would put
// them.
TEST_F(BackgroundCheckTest, MarksFollowEditsBeforeTheNextRun)
{
    ASSERT_TRUE(waitChecked());
    check->setPause(1000000);
    const struct {
        const char* name;
        int line, column, removed;
        std::string inserted;
    } edits[] = {
        {"a line inserted above", 0, 0, 0, "; a comment\r\n"},
        {"two lines inserted above", 2, 0, 0, "(= n 1)\r\n(= n 2)\r\n"},
        {"typing before the word", 4, 0, 0, "  "},
        {"a line break before the word", 4, 2, 0, "\r\n"},
        {"the line break taken back", 4, 2, 2, ""},
        {"a line removed above", 2, 0, 9, ""},
        {"typing after the word on its line", 3, 8, 0, " 2"},
        {"a tab before a line without a word", 5, 0, 0, "\t"},
        {"a line without a word moved down", 5, 0, 0, "\r\n"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        const int pos = at(e.line, e.column);
        view.setSel(pos, pos + e.removed);
        view.replaceSel(e.inserted, true);
        EXPECT_EQ(check->marks().marks(), freshMarks());
    }
    // The faulty line deleted whole: its mark goes with it; the others move up.
    view.setSel(at(3, 0), at(4, 0));
    view.replaceSel("", true);
    const std::vector<FaultMark> fresh = freshMarks();
    EXPECT_EQ(check->marks().marks(), fresh);
    EXPECT_EQ(check->marks().count(), 2);
    // Undo brings the line back; its fault comes back with the next run.
    view.undoEdit();
    check->checkNow();
    ASSERT_TRUE(waitChecked());
    EXPECT_EQ(check->marks().marks(), freshMarks());
    EXPECT_EQ(check->marks().count(), 3);
}

// A run whose text was edited before its result arrived hands nothing over;
// the run that the edit asked for does.
TEST_F(BackgroundCheckTest, ANewerEditSupersedesARunUnderWay)
{
    ASSERT_TRUE(waitChecked());
    const int dropped = check->runsDropped();
    const int started = check->runsStarted();
    check->checkNow();
    // The result can only be handed over by this thread's event loop: the
    // run is under way or done, not shown.
    view.setSel(0, 0);
    view.replaceSel("(bar)\r\n", true);
    check->checkNow();  // waits for the run under way
    EXPECT_FALSE(check->isIdle());
    ASSERT_TRUE(waitChecked());
    EXPECT_EQ(check->runsStarted(), started + 2);
    EXPECT_EQ(check->runsDropped(), dropped + 1);
    EXPECT_EQ(check->marks().marks(), freshMarks());
    EXPECT_EQ(check->marks().marks().front().message, QStringLiteral("Unrecognised function (bar)"));
}

TEST_F(BackgroundCheckTest, F8AndShiftF8GoRoundTheFaults)
{
    ASSERT_TRUE(waitChecked());
    ViewCommandRegistry commands;
    addFaultCommands(commands);
    view.SetCommandRegistry(&commands);
    const auto selected = [this] { return view.selectedText(); };
    const auto caretLine = [this] { return view.lineFromChar(view.caretPosition()); };
    view.setSel(0, 0);
    ASSERT_TRUE(view.onCommand(cmd::NextFault));
    EXPECT_EQ(selected(), "foo");
    ASSERT_TRUE(view.onCommand(cmd::NextFault));
    EXPECT_EQ(caretLine(), 3);  // no word: the caret at the line's start
    EXPECT_EQ(view.caretPosition(), at(3, 0));
    ASSERT_TRUE(view.onCommand(cmd::NextFault));
    EXPECT_EQ(selected(), "zz");
    ASSERT_TRUE(view.onCommand(cmd::NextFault));  // round to the first
    EXPECT_EQ(selected(), "foo");
    ASSERT_TRUE(view.onCommand(cmd::PreviousFault));  // back round to the last
    EXPECT_EQ(selected(), "zz");
    ASSERT_TRUE(view.onCommand(cmd::PreviousFault));
    EXPECT_EQ(caretLine(), 3);
    // From a caret of its own: the next fault after it, the previous before it.
    view.setSel(at(2, 3), at(2, 3));
    ASSERT_TRUE(view.onCommand(cmd::NextFault));
    EXPECT_EQ(caretLine(), 3);
    view.setSel(at(2, 3), at(2, 3));
    ASSERT_TRUE(view.onCommand(cmd::PreviousFault));
    EXPECT_EQ(selected(), "foo");

    // Without faults the commands are disabled.
    view.setBytes("(int n 0)\r\n");
    CommandState state;
    ASSERT_TRUE(view.onUpdateCommand(cmd::NextFault, state));
    EXPECT_FALSE(state.enabled);
}

TEST_F(BackgroundCheckTest, SwitchedOffNothingRunsAndNothingIsMarked)
{
    ASSERT_TRUE(waitChecked());
    ASSERT_EQ(check->marks().count(), 3);
    const int marginWidth = view.viewport()->x();
    options.setCheckAsYouType(false);
    EXPECT_EQ(check->marks().count(), 0);
    EXPECT_FALSE(check->marks().margin()->isVisible());
    EXPECT_LT(view.viewport()->x(), marginWidth);

    const int runs = check->runsStarted();
    check->setPause(10);
    type(QStringLiteral("(oops)"));
    check->checkNow();
    QTest::qWait(100);
    EXPECT_EQ(check->runsStarted(), runs);
    EXPECT_TRUE(check->isIdle());
    EXPECT_EQ(check->marks().count(), 0);
    // A view made while it is off runs nothing either.
    kez::test::StandaloneView other;
    other.setBytes(kScript);
    auto* otherCheck = new BackgroundCheck(other, options);
    QTest::qWait(50);
    EXPECT_EQ(otherCheck->runsStarted(), 0);

    options.setCheckAsYouType(true);
    ASSERT_TRUE(waitChecked());
    EXPECT_EQ(check->marks().marks(), freshMarks());
    EXPECT_EQ(view.viewport()->x(), marginWidth);
}

// A view that goes while its run is under way takes nothing with it.
TEST_F(BackgroundCheckTest, AViewClosedDuringARun)
{
    auto other = std::make_unique<kez::test::StandaloneView>();
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += "(foo 1)\r\n";
    other->setBytes(big);
    auto* otherCheck = new BackgroundCheck(*other, options);
    otherCheck->checkNow();
    other.reset();
    QTest::qWait(200);
    ASSERT_TRUE(waitChecked());
}

}  // namespace
