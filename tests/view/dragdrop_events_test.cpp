// Drag and drop on a shown script view through constructed drag and drop
// events, with a drag loop that delivers them as the platform's would.

#include "tests/support/case_name.h"
#include "tests/view/view_test_support.h"
#include "view/view_services.h"

#include <QDrag>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string_view>

namespace kez {
namespace {

using test::dropAt;
using test::pointAt;
using test::sendMouse;
using test::shownView;

std::unique_ptr<QMimeData> plainText(const char* text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromLatin1(text));
    return data;
}

class DragDrop : public ::testing::Test {
protected:
    // Presses inside the selection, moves past the start distance, and lets
    // the drag loop drop at the byte position target.
    void dragTo(CKEZEditorView& view, int pressAt, int target, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        loopRan = false;
        view.services().dragLoop = [&, target, modifiers](QDrag& drag) {
            loopRan = true;
            dragFromHereInLoop = view.GetDragFromHere();
            return dropAt(view, pointAt(view, target), *drag.mimeData(), modifiers).action;
        };
        const QPoint from = pointAt(view, pressAt);
        sendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        sendMouse(view, QEvent::MouseMove, from + QPoint(QApplication::startDragDistance() + 2, 0), Qt::NoButton);
        sendMouse(view, QEvent::MouseButtonRelease, from, Qt::LeftButton);
    }

    bool loopRan = false;
    bool dragFromHereInLoop = false;
};

// A drag of the view's own selection, dropped in the same view.
struct OwnDragCase {
    const char* name;
    const char* text;
    Selection selected;
    int pressAt;
    int dropAt;
    Qt::KeyboardModifiers modifiers;  // Ctrl copies
    const char* result;
    Selection selectedAfter;
};

void PrintTo(const OwnDragCase& c, std::ostream* os)
{
    *os << c.name;
}

class OwnDrag : public DragDrop, public ::testing::WithParamInterface<OwnDragCase> {};

TEST_P(OwnDrag, LandsWhereThePointerWasAsOneUndoStep)
{
    const OwnDragCase& c = GetParam();
    auto view = shownView(c.text);
    view->setSel(c.selected.start, c.selected.end);
    dragTo(*view, c.pressAt, c.dropAt, c.modifiers);
    ASSERT_TRUE(loopRan);
    EXPECT_TRUE(dragFromHereInLoop);
    EXPECT_FALSE(view->GetDragFromHere());
    EXPECT_EQ(view->bytes(), c.result);
    EXPECT_EQ(view->getSel(), c.selectedAfter);
    const bool changed = std::string_view(c.result) != c.text;
    EXPECT_EQ(view->isModified(), changed);
    EXPECT_EQ(view->canUndo(), changed);
    if (changed) {
        view->undoEdit();
        EXPECT_EQ(view->bytes(), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnDrag, ::testing::Values(
    // A three-character word dragged from the line start to ten characters
    // further: it lands seven after its old start in the shortened text.
    OwnDragCase{"MoveWithinTheLine", "abcdefghijklmnop\r\nnext", {0, 3}, 1, 10, Qt::NoModifier,
                "defghijabcklmnop\r\nnext", {7, 10}},
    // Pressed at the selection's end, which counts as inside it.
    OwnDragCase{"MoveBackwardsAcrossLines", "one\r\ntwo three\r\n", {9, 14}, 14, 0, Qt::NoModifier,
                "threeone\r\ntwo \r\n", {0, 5}},
    OwnDragCase{"CopyWithCtrlKeepsTheSource", "abcdefghijklmnop", {0, 3}, 0, 10, Qt::ControlModifier,
                "abcdefghijabcklmnop", {10, 13}},
    OwnDragCase{"MoveInsideTheDraggedTextChangesNothing", "abcdefghij", {2, 7}, 3, 5, Qt::NoModifier,
                "abcdefghij", {2, 7}},
    OwnDragCase{"CopyInsideTheDraggedTextInsertsThere", "abcdefghij", {2, 7}, 3, 5, Qt::ControlModifier,
                "abcdecdefgfghij", {5, 10}}),
    kez::test::CaseName());

TEST_F(DragDrop, DoubleClickNeverStartsADrag)
{
    // The second press of a double click inside a selection, then a move
    // with the button held: no drag, whatever the double click selected.
    for (const auto& [selStart, selEnd] : {std::pair{0, 7}, std::pair{4, 7}}) {  // the line, a word
        auto view = shownView("one two\r\nthree");
        view->setSel(selStart, selEnd);
        bool dragged = false;
        view->services().dragLoop = [&](QDrag& drag) {
            dragged = true;
            return dropAt(*view, pointAt(*view, 14), *drag.mimeData(), Qt::NoModifier).action;
        };
        const QPoint at = pointAt(*view, 5);
        sendMouse(*view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendMouse(*view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        sendMouse(*view, QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendMouse(*view, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        sendMouse(*view, QEvent::MouseMove, at + QPoint(QApplication::startDragDistance() + 5, 0), Qt::NoButton);
        sendMouse(*view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        EXPECT_FALSE(dragged) << selStart;
        EXPECT_EQ(view->bytes(), "one two\r\nthree") << selStart;
    }
}

TEST_F(DragDrop, SourceKeepsItsTextWhenADropElsewhereReportsAMove)
{
    auto view = shownView("keep this text");
    view->setSel(5, 9);
    view->services().dragLoop = [](QDrag&) { return Qt::MoveAction; };
    const QPoint at = pointAt(*view, 6);
    sendMouse(*view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(*view, QEvent::MouseMove, at + QPoint(30, 0), Qt::NoButton);
    EXPECT_EQ(view->bytes(), "keep this text");
    EXPECT_EQ(view->getSel(), (Selection{5, 9}));
    EXPECT_FALSE(view->GetDragFromHere());
}

TEST_F(DragDrop, ClickReleasedInsideTheSelectionKeepsIt)
{
    auto view = shownView("abcdefghij");
    bool dragged = false;
    view->services().dragLoop = [&](QDrag&) {
        dragged = true;
        return Qt::IgnoreAction;
    };
    for (int at : {2, 4, 6}) {  // start, inside, end
        view->setSel(2, 6);
        test::click(*view, pointAt(*view, at));
        EXPECT_EQ(view->getSel(), (Selection{2, 6})) << at;
        EXPECT_EQ(view->GetDragStart(), 2);
        EXPECT_EQ(view->GetDragEnd(), 6);
    }
    EXPECT_FALSE(dragged);
    // Outside the selection the click places the caret as usual.
    test::click(*view, pointAt(*view, 8));
    EXPECT_EQ(view->getSel(), (Selection{8, 8}));
}

TEST_F(DragDrop, DropFromAnotherProgramInsertsWithCrLfAndDeletesNothing)
{
    const struct {
        const char* dropped;
        const char* expected;
    } cases[] = {
        {"x\ny\n", "ab x\r\ny\r\ncd"},
        {"x\r\ny", "ab x\r\nycd"},  // already CR LF: one CR per break
        {"\n", "ab \r\ncd"},
    };
    for (const auto& c : cases) {
        auto view = shownView("ab cd");
        view->setSel(0, 2);  // a selection of this view is not the dragged text
        const auto data = plainText(c.dropped);
        const auto r = dropAt(*view, pointAt(*view, 3), *data);
        EXPECT_TRUE(r.enterAccepted);
        EXPECT_TRUE(r.dropAccepted);
        EXPECT_EQ(r.action, Qt::MoveAction);
        EXPECT_EQ(view->bytes(), c.expected) << c.dropped;
        const int length = static_cast<int>(std::string(c.expected).size()) - 5;
        EXPECT_EQ(view->getSel(), (Selection{3, 3 + length}));
        EXPECT_TRUE(view->isModified());
        view->undoEdit();
        EXPECT_EQ(view->bytes(), "ab cd");
    }
}

TEST_F(DragDrop, TextFromAnotherProgramEndsAtItsZeroByte)
{
    // Some programs end their plain text with a zero byte; nothing after it
    // is text.
    auto view = shownView("ab cd");
    QMimeData data;
    data.setText(QStringLiteral("xy") + QChar(0) + QStringLiteral("z"));
    dropAt(*view, pointAt(*view, 3), data);
    EXPECT_EQ(view->bytes(), "ab xycd");
    EXPECT_EQ(view->getSel(), (Selection{3, 5}));

    // The view's own dragged bytes are the script's own, zero bytes included:
    // a move must not lose what follows one.
    auto own = shownView(std::string("a\0b cd", 6));
    own->setSel(0, 3);
    dragTo(*own, 1, 5);
    EXPECT_EQ(own->bytes(), std::string(" ca\0bd", 6));
    EXPECT_EQ(own->getSel(), (Selection{2, 5}));
}

TEST_F(DragDrop, DataWithoutTextIsRefused)
{
    auto view = shownView("abc");
    QMimeData data;
    data.setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    const auto r = dropAt(*view, pointAt(*view, 1), data);
    EXPECT_FALSE(r.enterAccepted);
    EXPECT_FALSE(r.dropAccepted);
    EXPECT_EQ(view->bytes(), "abc");
    EXPECT_FALSE(view->isModified());
}

TEST_F(DragDrop, PositionsPastSixteenBits)
{
    // 3,000 lines of 30 bytes: positions run to 90,000.
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "(insert 0 1 NOTE 60 100 96 )\r\n";
    auto view = shownView(text);
    const int target = 2900 * 30 + 8;  // after "(insert " on line 2900
    view->setSel(target, target);
    view->scrollCaret();
    QApplication::processEvents();
    const auto data = plainText("X");
    dropAt(*view, pointAt(*view, target), *data, Qt::ControlModifier);
    EXPECT_EQ(view->bytes().substr(target - 8, 10), "(insert X0");
    EXPECT_EQ(view->getSel(), (Selection{target, target + 1}));
}

TEST_F(DragDrop, ScrollsNearTheEdgesByTheSteps)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::string(400, 'x') + "\r\n";
    auto view = shownView(text);
    QScrollBar* v = view->verticalScrollBar();
    QScrollBar* h = view->horizontalScrollBar();
    const auto data = plainText("t");
    const int height = view->viewport()->height();
    const int width = view->viewport()->width();
    const int charWidth = view->fontMetrics().horizontalAdvance(QLatin1Char('x'));
    const QPoint middle(width / 2, height / 2);
    // Each drag-over as the platform sends it, after the drag entered.
    auto over = [&](QPoint at) {
        QDragEnterEvent enter(middle, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent e(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
        return e.isAccepted();
    };
    const struct {
        QPoint at;
        int lines;
        int chars;
    } cases[] = {
        {{middle.x(), height - 2}, 2, 0},
        {{middle.x(), height - 6}, 1, 0},
        {{middle.x(), height - 9}, 0, 0},
        {{middle.x(), 1}, -2, 0},
        {{middle.x(), 5}, -1, 0},
        {{width - 1, middle.y()}, 0, 2},
        {{width - 7, middle.y()}, 0, 1},
        {{3, middle.y()}, 0, -2},
        {{6, middle.y()}, 0, -1},
        {{width - 2, height - 2}, 2, 2},
        {middle, 0, 0},
    };
    for (const auto& c : cases) {
        v->setValue(50);
        h->setValue(20 * charWidth);
        EXPECT_TRUE(over(c.at));
        EXPECT_EQ(v->value() - 50, c.lines) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(h->value() - 20 * charWidth, c.chars * charWidth) << c.at.x() << "," << c.at.y();
    }
    // Held still in the strip it goes on scrolling until the drag leaves.
    v->setValue(50);
    over({middle.x(), height - 2});
    QTest::qWait(350);
    EXPECT_GT(v->value(), 52);
    QDragLeaveEvent leave;
    QApplication::sendEvent(view->viewport(), &leave);
    const int left = v->value();
    QTest::qWait(250);
    EXPECT_EQ(v->value(), left);

    // A pointer left of the area is refused and scrolls nothing.
    v->setValue(50);
    EXPECT_FALSE(over({-1, 1}));
    EXPECT_EQ(v->value(), 50);
}

}  // namespace
}  // namespace kez
