// The edit control as a widget: the keys that move and edit, the mouse,
// zoom, painting, long lines, input methods, the clipboard and what screen
// readers are told. Sent as a user's events to a shown view.

#include "tests/view/view_test_support.h"
#include "textcore/text_document.h"
#include "view/edit_control_accessible.h"
#include "view/kez_editor_view.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <vector>

#include <gtest/gtest.h>

namespace kez {
namespace {

using test::click;
using test::doubleClick;
using test::pointAt;
using test::sendMouse;
using test::shownView;

// "^" marks the anchor and "|" the caret; without "^" the anchor is the caret.
struct Marked {
    std::string text;
    int anchor = -1;
    int caret = 0;
};

Marked parse(const std::string& s)
{
    Marked m;
    for (const char c : s) {
        const int here = static_cast<int>(m.text.size());
        if (c == '|')
            m.caret = here;
        else if (c == '^')
            m.anchor = here;
        else
            m.text += c;
    }
    if (m.anchor < 0)
        m.anchor = m.caret;
    return m;
}

std::string format(const std::string& text, int anchor, int caret)
{
    std::string out;
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
        if (i == anchor && anchor != caret)
            out += '^';
        if (i == caret)
            out += '|';
        if (i < static_cast<int>(text.size()))
            out += text[static_cast<std::size_t>(i)] == '\r' ? std::string("\\r")
                   : text[static_cast<std::size_t>(i)] == '\n' ? std::string("\\n")
                   : text[static_cast<std::size_t>(i)] == '\t' ? std::string("\\t")
                                                                : std::string(1, text[static_cast<std::size_t>(i)]);
    }
    return out;
}

struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

constexpr auto C = Qt::ControlModifier;
constexpr auto S = Qt::ShiftModifier;

TEST(ViewKeys, MoveSelectAndEditAsADesktopEditorDoes)
{
    struct Case {
        const char* name;
        const char* before;
        std::vector<Press> keys;
        const char* after;
    } cases[] = {
        {"right", "ab|cd", {{Qt::Key_Right}}, "abc|d"},
        {"right over a line break", "ab|\r\ncd", {{Qt::Key_Right}}, "ab\r\n|cd"},
        {"left over a line break", "ab\r\n|cd", {{Qt::Key_Left}}, "ab|\r\ncd"},
        {"left ends a selection at its start", "a^bc|d", {{Qt::Key_Left}}, "a|bcd"},
        {"right ends a selection at its end", "a|bc^d", {{Qt::Key_Right}}, "abc|d"},
        {"shift right extends", "ab|cd", {{Qt::Key_Right, S}, {Qt::Key_Right, S}}, "ab^cd|"},
        {"shift left from the anchor", "ab|cd", {{Qt::Key_Left, S}}, "a|b^cd"},
        {"home and end", "ab\r\ncd|ef", {{Qt::Key_Home}}, "ab\r\n|cdef"},
        {"end", "ab\r\nc|def\r\nx", {{Qt::Key_End}}, "ab\r\ncdef|\r\nx"},
        {"ctrl home", "ab\r\ncd|ef", {{Qt::Key_Home, C}}, "|ab\r\ncdef"},
        {"ctrl end", "a|b\r\ncd", {{Qt::Key_End, C}}, "ab\r\ncd|"},
        {"shift ctrl end", "a|b\r\ncd", {{Qt::Key_End, C | S}}, "a^b\r\ncd|"},
        {"select all", "ab|\r\ncd", {{Qt::Key_A, C}}, "^ab\r\ncd|"},
        {"down keeps the column", "abc|def\r\nx\r\nabcdef", {{Qt::Key_Down}, {Qt::Key_Down}}, "abcdef\r\nx\r\nabc|def"},
        {"down to a shorter line", "abc|def\r\nx\r\nabcdef", {{Qt::Key_Down}}, "abcdef\r\nx|\r\nabcdef"},
        {"up counts tab cells", "\txy|\r\nabcdefghijk", {{Qt::Key_Down}}, "\txy\r\nabcdefghij|k"},
        {"down on the last line goes to its end", "ab\r\nc|d", {{Qt::Key_Down}}, "ab\r\ncd|"},
        {"up on the first line goes to its start", "a|b\r\ncd", {{Qt::Key_Up}}, "|ab\r\ncd"},
        {"ctrl right to the next word", "(insert| 0 1)", {{Qt::Key_Right, C}}, "(insert |0 1)"},
        {"ctrl left to the word start", "(insert 0| 1)", {{Qt::Key_Left, C}}, "(insert |0 1)"},
        {"ctrl left over punctuation", "(in|sert", {{Qt::Key_Left, C}, {Qt::Key_Left, C}}, "|(insert"},
        {"backspace joins lines", "ab\r\n|cd", {{Qt::Key_Backspace}}, "ab|cd"},
        {"delete joins lines", "ab|\r\ncd", {{Qt::Key_Delete}}, "ab|cd"},
        {"backspace deletes the selection", "a^bc|d", {{Qt::Key_Backspace}}, "a|d"},
        {"ctrl backspace deletes a word", "foo bar|", {{Qt::Key_Backspace, C}}, "foo |"},
        {"ctrl delete deletes a word", "foo| bar baz", {{Qt::Key_Delete, C}}, "foo|bar baz"},
        {"backspace at the start does nothing", "|ab", {{Qt::Key_Backspace}}, "|ab"},
        {"delete at the end does nothing", "ab|", {{Qt::Key_Delete}}, "ab|"},
    };
    for (const Case& c : cases) {
        const Marked m = parse(c.before);
        auto view = shownView(m.text);
        view->setFocus();
        view->setCaret(m.anchor, m.caret);
        for (const Press& p : c.keys)
            QTest::keyClick(view.get(), p.key, p.mods);
        EXPECT_EQ(format(view->bytes(), view->anchorPosition(), view->caretPosition()),
                  format(parse(c.after).text, parse(c.after).anchor, parse(c.after).caret))
            << c.name;
    }
}

TEST(ViewKeys, PageDownMovesAPageAndScrolls)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    auto view = shownView(text);
    const int page = view->verticalScrollBar()->pageStep();
    ASSERT_GT(page, 5);
    view->setSel(2, 2);
    QTest::keyClick(view.get(), Qt::Key_PageDown);
    EXPECT_EQ(view->lineFromChar(-1), page);
    EXPECT_EQ(view->caretPosition() - view->lineIndex(page), 2);
    EXPECT_EQ(view->verticalScrollBar()->value(), page);
    QTest::keyClick(view.get(), Qt::Key_PageUp, S);
    EXPECT_EQ(view->getSel(), (Selection{2, view->lineIndex(page) + 2}));
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
}

TEST(ViewKeys, TypingRunIsOneUndoStepAndMovingEndsIt)
{
    auto view = shownView("ab");
    view->setSel(2, 2);
    QTest::keyClicks(view.get(), "xyz");
    EXPECT_EQ(view->bytes(), "abxyz");
    QTest::keyClick(view.get(), Qt::Key_Left);
    QTest::keyClicks(view.get(), "Q");
    EXPECT_EQ(view->bytes(), "abxyQz");
    QTest::keyClick(view.get(), Qt::Key_Z, C);
    EXPECT_EQ(view->bytes(), "abxyz");
    QTest::keyClick(view.get(), Qt::Key_Z, C);
    EXPECT_EQ(view->bytes(), "ab");
    QTest::keyClick(view.get(), Qt::Key_Y, C);
    EXPECT_EQ(view->bytes(), "abxyz");
}

TEST(ViewZoom, CtrlPlusMinusAndZeroChangeTheFontSize)
{
    auto view = shownView("(int n)");
    QSignalSpy zoomed(view.get(), &EditControl::zoomChanged);
    const qreal base = view->font().pointSizeF();
    const int cell = view->cellWidth();
    QTest::keyClick(view.get(), Qt::Key_Plus, C);
    QTest::keyClick(view.get(), Qt::Key_Equal, C);
    EXPECT_EQ(view->zoomSteps(), 2);
    EXPECT_EQ(view->font().pointSizeF(), base + 2);
    EXPECT_GT(view->cellWidth(), cell);
    QTest::keyClick(view.get(), Qt::Key_Minus, C);
    EXPECT_EQ(view->zoomSteps(), 1);
    QTest::keyClick(view.get(), Qt::Key_0, C);
    EXPECT_EQ(view->zoomSteps(), 0);
    EXPECT_EQ(view->font().pointSizeF(), base);
    EXPECT_EQ(zoomed.count(), 4);
    EXPECT_EQ(view->bytes(), "(int n)") << "zoom keys type nothing";
    // Never below a readable size.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(view.get(), Qt::Key_Minus, C);
    EXPECT_GE(view->font().pointSizeF(), 4);
}

TEST(ViewMouseSelection, ClickShiftClickAndDragsByCharactersAndByWords)
{
    auto view = shownView("alpha beta gamma\r\nsecond line");
    click(*view, pointAt(*view, 3));
    EXPECT_EQ(view->getSel(), (Selection{3, 3}));
    sendMouse(*view, QEvent::MouseButtonPress, pointAt(*view, 8), Qt::LeftButton, S);
    sendMouse(*view, QEvent::MouseButtonRelease, pointAt(*view, 8), Qt::LeftButton, S);
    EXPECT_EQ(view->getSel(), (Selection{3, 8}));
    // A drag selects from the press to the pointer.
    sendMouse(*view, QEvent::MouseButtonPress, pointAt(*view, 1), Qt::LeftButton);
    sendMouse(*view, QEvent::MouseMove, pointAt(*view, 20), Qt::LeftButton);
    sendMouse(*view, QEvent::MouseButtonRelease, pointAt(*view, 20), Qt::LeftButton);
    EXPECT_EQ(view->anchorPosition(), 1);
    EXPECT_EQ(view->caretPosition(), 20);
    // After a double click the drag goes by whole words.
    view->setSel(0, 0);
    sendMouse(*view, QEvent::MouseButtonPress, pointAt(*view, 7), Qt::LeftButton);
    sendMouse(*view, QEvent::MouseButtonRelease, pointAt(*view, 7), Qt::LeftButton);
    sendMouse(*view, QEvent::MouseButtonDblClick, pointAt(*view, 7), Qt::LeftButton);
    EXPECT_EQ(view->getSel(), (Selection{6, 10}));
    sendMouse(*view, QEvent::MouseMove, pointAt(*view, 13), Qt::LeftButton);
    sendMouse(*view, QEvent::MouseButtonRelease, pointAt(*view, 13), Qt::LeftButton);
    EXPECT_EQ(view->getSel(), (Selection{6, 16}));
    sendMouse(*view, QEvent::MouseButtonPress, pointAt(*view, 26), Qt::LeftButton);
    sendMouse(*view, QEvent::MouseButtonRelease, pointAt(*view, 26), Qt::LeftButton);
    sendMouse(*view, QEvent::MouseButtonDblClick, pointAt(*view, 26), Qt::LeftButton);
    sendMouse(*view, QEvent::MouseMove, pointAt(*view, 3), Qt::LeftButton);
    sendMouse(*view, QEvent::MouseButtonRelease, pointAt(*view, 3), Qt::LeftButton);
    EXPECT_EQ(view->anchorPosition(), 29);
    EXPECT_EQ(view->caretPosition(), 0);
}

TEST(ViewMouseSelection, DragBelowTheTextScrollsOnItsOwn)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    auto view = shownView(text, {400, 200});
    sendMouse(*view, QEvent::MouseButtonPress, pointAt(*view, 0), Qt::LeftButton);
    sendMouse(*view, QEvent::MouseMove, QPoint(10, view->viewport()->height() + 20), Qt::LeftButton);
    QTest::qWait(300);
    const int scrolled = view->verticalScrollBar()->value();
    EXPECT_GT(scrolled, 1);
    sendMouse(*view, QEvent::MouseButtonRelease, QPoint(10, view->viewport()->height() + 20), Qt::LeftButton);
    QTest::qWait(150);
    EXPECT_EQ(view->verticalScrollBar()->value(), scrolled) << "the release stops it";
    EXPECT_GT(view->lineFromChar(view->caretPosition()), scrolled);
    EXPECT_EQ(view->anchorPosition(), 0);
}

TEST(ViewLongLine, TheEndOfAMegabyteLineIsReachedTypedAndShown)
{
    std::string line;
    while (line.size() < (1u << 20))
        line += "(insert 0 1 NOTE 60 100 96 )\t";
    const std::string text = "first\r\n" + line + "\r\nlast";
    auto view = shownView(text);
    const int end = 7 + static_cast<int>(line.size());
    view->setSel(end, end);
    view->scrollCaret();
    EXPECT_GT(view->horizontalScrollBar()->value(), 0);
    const QRect caret = view->cursorRect();
    EXPECT_TRUE(view->viewport()->rect().contains(caret.topLeft())) << caret.x() << "," << caret.y();
    EXPECT_EQ(view->positionAt(caret.topLeft()), end);
    QTest::keyClicks(view.get(), "x");
    EXPECT_EQ(view->bytes(), "first\r\n" + line + "x\r\nlast");
    EXPECT_EQ(view->positionAt(view->cursorRect().topLeft()), end + 1);
    QTest::keyClick(view.get(), Qt::Key_Home);
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
}

// The colours of a grabbed viewport.
QImage grabbed(CKEZEditorView& view)
{
    return view.viewport()->grab().toImage();
}

// Ink: clearly darker or lighter than the background (a neighbour's
// antialiased edge may tint a cell's border).
bool hasInkIn(const QImage& image, const QRect& r, QColor background)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (std::abs(image.pixelColor(x, y).lightness() - background.lightness()) > 48)
                return true;
    return false;
}

TEST(ViewPainting, EveryByteHasACellAndTheSelectionIsHighlighted)
{
    auto view = shownView(std::string("a\x01\x7f\xA0\x81 b", 7));
    view->setSel(0, 0);
    view->clearFocus();
    const QImage image = grabbed(*view);
    const QColor base = view->palette().color(QPalette::Base);
    for (int pos = 0; pos < 7; ++pos) {
        const QRect cell = view->cursorRect(pos).adjusted(1, 0, view->cellWidth() - 1, -1);
        EXPECT_EQ(hasInkIn(image, cell, base), pos != 5) << "byte " << pos;
    }
    view->setSel(0, 2);
    const QImage selected = grabbed(*view);
    const QColor highlight = view->palette().color(QPalette::Inactive, QPalette::Highlight);
    const QRect first = view->cursorRect(0);
    EXPECT_EQ(selected.pixelColor(first.left() + 1, first.top() + 1), highlight);
}

TEST(ViewInput, InputMethodsAndPastesGiveCodePageBytesAndSayWhatWasReplaced)
{
    auto view = shownView("");
    QSignalSpy replaced(view.get(), &EditControl::charactersReplaced);
    QInputMethodEvent compose(QString(), {});
    compose.setCommitString(QString::fromUtf8("\u00e9"));
    QApplication::sendEvent(view.get(), &compose);
    EXPECT_EQ(view->bytes(), "\xE9");
    EXPECT_EQ(replaced.count(), 0);
    QInputMethodEvent outside(QString(), {});
    outside.setCommitString(QString::fromUtf8("\u0101"));
    QApplication::sendEvent(view.get(), &outside);
    EXPECT_EQ(view->bytes(), "\xE9?");
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced[0][0].value<QChar>(), QChar(0x0101));
    EXPECT_EQ(replaced[0][1].toInt(), 1);

    auto* data = new QMimeData;
    data->setText(QString::fromUtf8("\u0101b\u03c0\U0001F600"));
    QApplication::clipboard()->setMimeData(data);
    view->pasteText();
    EXPECT_EQ(view->bytes(), "\xE9?" "?b???");  // the emoji is two UTF-16 units
    ASSERT_EQ(replaced.count(), 2);
    EXPECT_EQ(replaced[1][0].value<QChar>(), QChar(0x0101));
    EXPECT_EQ(replaced[1][1].toInt(), 4);
}

TEST(ViewClipboard, CopyOfTheWholeTextCarriesItsBytes)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "(= n " + std::to_string(i) + ")\r\n";
    text += std::string("\0\x81", 2);
    auto view = shownView(text);
    view->setSel(0, -1);
    view->copySel();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(QString::fromLatin1(EditControl::kBytesMimeType)));
    EXPECT_EQ(EditControl::bytesFromMimeData(data), text);
    EXPECT_TRUE(data->hasText());
    EXPECT_EQ(data->text().size(), static_cast<qsizetype>(text.size()));
}

TEST(ViewAccessibility, AnEditableTextThatReadsLineByLine)
{
    auto view = shownView("(int n)\r\n(= n 1)\r\n\xE9t\xE9");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::EditableText);
    EXPECT_TRUE(a->state().editable);
    QAccessibleTextInterface* t = a->textInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->characterCount(), view->textLength());
    int start = 0;
    int end = 0;
    EXPECT_EQ(t->textAtOffset(11, QAccessible::LineBoundary, &start, &end), QStringLiteral("(= n 1)"));
    EXPECT_EQ(start, 9);
    EXPECT_EQ(end, 16);
    EXPECT_EQ(t->text(18, 21), QString::fromUtf8("\u00e9t\u00e9"));
    t->setSelection(0, 1, 4);
    EXPECT_EQ(view->getSel(), (Selection{1, 4}));
    EXPECT_EQ(t->cursorPosition(), 4);
    ASSERT_NE(a->editableTextInterface(), nullptr);
    a->editableTextInterface()->insertText(0, QString::fromUtf8("\u00e0"));
    EXPECT_EQ(view->bytes().substr(0, 2), "\xE0(");
}

// What a screen reader is told of each change: where, the characters that
// went and the ones that came, in the code page's characters; a change too
// long to be read out by its length.
TEST(ViewAccessibility, ScreenReadersAreToldTheTextThatWentAndCame)
{
    TextDocument doc;
    ASSERT_TRUE(doc.setBytes(std::string_view("(int n)\r\n\xE9t\xE9")));
    std::vector<AccessibleTextChange> told;
    doc.addChangeListener([&](const TextDocument::Change& c) { told.push_back(accessibleTextChange(c, doc.text())); });
    doc.replace(1, 3, "long");
    doc.replace(8, 5, "");
    doc.replace(0, 0, "\xA0;");
    const std::string huge(100 * 1024, 'x');
    doc.replace(0, 0, huge);
    doc.replace(0, static_cast<int>(huge.size()), "");
    const std::vector<AccessibleTextChange> expected{
        {1, QStringLiteral("int"), QStringLiteral("long")},
        {8, QString::fromUtf8("\r\n\u00e9t\u00e9"), QString()},
        {0, QString(), QString::fromUtf8("\u00a0;")},
        {0, QString(), QString(100 * 1024, QChar(u' '))},
        {0, QString(100 * 1024, QChar(u' ')), QString()},
    };
    ASSERT_EQ(told.size(), expected.size());
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].position, expected[i].position) << i;
        EXPECT_EQ(told[i].removed, expected[i].removed) << i;
        EXPECT_EQ(told[i].inserted, expected[i].inserted) << i;
    }
}

}  // namespace
}  // namespace kez
