// The script view repaints only what a keystroke, the caret or the selection
// changed. What is on screen after each step (the window's backing store, as
// the screen shows it) must be what a paint of the whole window from scratch
// gives: a line, a gutter number, a highlight or an underline left out of a
// repaint shows as a difference.

#include "tests/support/standalone_view.h"
#include "view/fault_marks.h"
#include "view/kez_editor_view.h"
#include "view/line_number_gutter.h"
#include "view/token_painter.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace kez;

namespace {

// 99 lines, so that one more widens the gutter: blocks with parentheses that
// pair across lines, tabs, comments, strings, and one line wider than the window.
std::string script()
{
    std::string text = "(int count 0)\r\n";
    int lines = 1;
    while (lines < 99) {
        const char* const block[] = {
            "(forEachEvent",
            "\t(if (== Event.Kind NOTE)",
            "\t\t(= count (+ count 1))",
            "\t)",
            ")",
            "; a comment with \"quotes\"",
            "(message \"Done\")",
        };
        for (const char* line : block) {
            if (lines == 20)
                text += "(message \"" + std::string(200, 'w') + "\")\r\n";
            else
                text += std::string(line) + "\r\n";
            if (++lines == 99)
                break;
        }
    }
    text.resize(text.size() - 2);
    return text;
}

class ViewRepaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No blinking: the caret is drawn in every picture.
        m_flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        m_view = std::make_unique<kez::test::StandaloneView>();
        m_view->resize(500, 300);
        m_view->setBytes(script());
        new TokenPainter(*m_view);
        new LineNumberGutter(*m_view);
        m_marks = new FaultMarks(*m_view);
        m_view->show();
        m_view->activateWindow();
        m_view->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        settle();
        // A fault with a word on line 3 and one without a word on line 5.
        FaultMark word;
        word.line = 3;
        word.begin = m_view->lineIndex(3) + 3;
        word.end = word.begin + 5;
        word.hasWord = true;
        word.message = QStringLiteral("Undefined variable count");
        FaultMark whole;
        whole.line = 5;
        whole.begin = m_view->lineIndex(5);
        whole.end = whole.begin + m_view->lineLength(whole.begin);
        whole.message = QStringLiteral("Too many closing parentheses");
        m_marks->setFaults({word, whole});
        settle();
    }

    void TearDown() override
    {
        m_view.reset();
        QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
    }

    CKEZEditorView& view() { return *m_view; }

    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // What the screen shows of the window.
    QImage onScreen()
    {
        QScreen* screen = m_view->windowHandle()->screen();
        return screen->grabWindow(m_view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The whole window painted from scratch.
    QImage painted() { return m_view->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Where the two differ first, or an empty string.
    static std::string difference(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return "sizes differ";
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return "first at " + std::to_string(x) + "," + std::to_string(y);
        return {};
    }

    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
        QApplication::sendEvent(m_view.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, k, modifiers, text);
        QApplication::sendEvent(m_view.get(), &release);
    }

    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            key(Qt::Key_unknown, Qt::NoModifier, QString(QLatin1Char(*c)));
    }

    int gutterWidth() { return LineNumberGutter::of(*m_view)->width(); }

    void caretTo(int line, int column)
    {
        const int pos = m_view->lineIndex(line) + column;
        m_view->setSel(pos, pos);
        m_view->ensureCursorVisible();
    }

    std::unique_ptr<CKEZEditorView> m_view;
    FaultMarks* m_marks = nullptr;
    int m_flashTime = 0;
};

TEST_F(ViewRepaint, TheScreenIsWhatAWholePaintGivesAfterEveryStep)
{
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"a character typed", [&] { caretTo(2, 5); type("x"); }},
        {"a semicolon makes a line a comment", [&] { caretTo(6, 0); type(";"); }},
        {"Backspace", [&] { key(Qt::Key_Backspace); }},
        {"the caret to another line", [&] { key(Qt::Key_Down); key(Qt::Key_Down); }},
        {"Enter moves the lines below and widens the gutter", [&] {
             const int before = gutterWidth();
             key(Qt::Key_Return);
             settle();
             EXPECT_GT(gutterWidth(), before);
         }},
        {"Backspace joins the lines and narrows the gutter", [&] {
             const int before = gutterWidth();
             key(Qt::Key_Backspace);
             settle();
             EXPECT_LT(gutterWidth(), before);
         }},
        {"Delete at a line's end joins the next line", [&] { key(Qt::Key_End); key(Qt::Key_Delete); }},
        {"typing inside a fault's word", [&] { caretTo(3, 5); type("ab"); }},
        {"a line break before a fault moves its mark", [&] { caretTo(1, 0); key(Qt::Key_Return); }},
        {"a selection over lines", [&] { key(Qt::Key_Down, Qt::ShiftModifier); key(Qt::Key_Down, Qt::ShiftModifier); }},
        {"the selection narrowed", [&] { key(Qt::Key_Up, Qt::ShiftModifier); }},
        {"the selection collapsed", [&] { key(Qt::Key_Left); }},
        {"the selection typed over", [&] { caretTo(2, 1); key(Qt::Key_Down, Qt::ShiftModifier); type("y"); }},
        {"the caret on a parenthesis whose pair is lines away", [&] { caretTo(8, 0); }},
        {"and off it", [&] { key(Qt::Key_Right); key(Qt::Key_Right); }},
        {"a closing parenthesis typed", [&] { caretTo(10, 3); type(")"); }},
        {"undo of a change away from the caret", [&] { caretTo(40, 0); view().undoEdit(); }},
        {"Page Down", [&] { key(Qt::Key_PageDown); }},
        {"typing at the bottom of the window", [&] {
             const int line = view().firstVisibleLine() + 15;
             caretTo(line, 1);
             type("zz");
         }},
        {"End of a long line scrolls sideways", [&] { caretTo(20, 0); key(Qt::Key_End); }},
        {"typing there", [&] { type("q"); }},
        {"Home", [&] { key(Qt::Key_Home); }},
        {"Ctrl+End", [&] { key(Qt::Key_End, Qt::ControlModifier); }},
        {"Enter on the last line", [&] { key(Qt::Key_Return); type("(message \"end\")"); }},
        {"Ctrl+Home", [&] { key(Qt::Key_Home, Qt::ControlModifier); }},
        {"Ctrl+A", [&] { key(Qt::Key_A, Qt::ControlModifier); }},
        {"a click", [&] {
             const QPoint at = view().cursorRect(view().lineIndex(4) + 2).center();
             QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier, at);
         }},
    };
    for (const Step& step : steps) {
        step.act();
        settle();
        EXPECT_EQ(difference(onScreen(), painted()), "") << step.what;
    }
}

// A script shorter than the window: lines that come or go give rows below
// the text's end a number or take it away, without any scrolling.
TEST_F(ViewRepaint, RowsBelowTheEndOfAShortScriptGainAndLoseTheirNumbers)
{
    view().setBytes("(int a 1)\r\n(= a 2)\r\n\r\n(message \"a\")\r\n; end\r\n(= a 3)\r\n(= a 4)\r\n(= a 5)");
    settle();
    ASSERT_EQ(view().firstVisibleLine(), 0);
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"Enter in the middle", [&] { caretTo(1, 3); key(Qt::Key_Return); }},
        {"Backspace joins the lines again", [&] { key(Qt::Key_Backspace); }},
        {"Enter at the end", [&] { key(Qt::Key_End, Qt::ControlModifier); key(Qt::Key_Return); }},
        {"a tenth line widens the gutter", [&] { key(Qt::Key_Return); }},
        {"and its removal narrows it", [&] { key(Qt::Key_Backspace); }},
        {"lines selected and deleted", [&] {
             caretTo(2, 0);
             key(Qt::Key_Down, Qt::ShiftModifier);
             key(Qt::Key_Down, Qt::ShiftModifier);
             key(Qt::Key_Delete);
         }},
        {"undone", [&] { view().undoEdit(); }},
    };
    for (const auto& [what, act] : steps) {
        act();
        settle();
        ASSERT_EQ(view().firstVisibleLine(), 0) << what;
        EXPECT_EQ(difference(onScreen(), painted()), "") << what;
    }
}

// A blink repaints the caret alone: after each one the screen shows the
// caret as a whole paint would, shown or hidden.
TEST_F(ViewRepaint, TheCaretBlinksOnScreen)
{
    caretTo(7, 4);
    settle();
    QGuiApplication::styleHints()->setCursorFlashTime(60);
    key(Qt::Key_Right);  // starts the blinking
    settle();
    const QRect caret = view().cursorRect().translated(view().viewport()->mapTo(m_view.get(), QPoint(0, 0)));
    const auto caretPixel = [&](const QImage& picture) { return picture.pixel(caret.left(), caret.center().y()); };
    int changes = 0;
    QRgb last = caretPixel(onScreen());
    for (int i = 0; i < 12; ++i) {
        QTest::qWait(20);
        const QImage screen = onScreen();
        EXPECT_EQ(difference(screen, painted()), "") << "after " << (i + 1) * 20 << " ms";
        changes += caretPixel(screen) != last;
        last = caretPixel(screen);
    }
    EXPECT_GE(changes, 1);
}

// The comparison above sees a repaint left out: between an edit and its
// paint the screen still shows the text before it.
TEST_F(ViewRepaint, AChangeNotYetPaintedDiffersFromAWholePaint)
{
    caretTo(2, 5);
    settle();
    ASSERT_EQ(difference(onScreen(), painted()), "");
    type("x");
    EXPECT_NE(difference(onScreen(), painted()), "");
    settle();
    EXPECT_EQ(difference(onScreen(), painted()), "");
}

}  // namespace
