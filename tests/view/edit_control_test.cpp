// The edit control against TextBuffer, the reference model of the edit
// operations, and the control's own duties: undo, temporary changes, text
// arriving from outside.

#include "tests/support/standalone_view.h"
#include "tests/textcore/edit_model.h"
#include "textcore/text_buffer.h"
#include "view/code_page.h"
#include "view/edit_control.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using namespace kez;

using kez::testing::outsidePairs;
using kez::testing::randomPiece;

void expectSameModel(const EditControl& control, const TextBuffer& reference, int step)
{
    kez::testing::expectSameModel(control, reference, step, [&](int pos) {
        // The caret's place on screen leads back to its position.
        ASSERT_EQ(control.positionAt(control.cursorRect(pos).topLeft()), pos) << "step " << step << " pos " << pos;
    });
}

TEST(EditControlModel, RandomEditsMatchTheReferenceModel)
{
    test::StandaloneControl control;
    TextBuffer reference;
    std::mt19937 rng(7);
    std::string start;
    kez::testing::randomEditsAgainstReference(
        control, reference, rng, 400,
        [&](const std::string& piece, int) { control.replaceSel(piece, true); },
        [&](int step) { expectSameModel(control, reference, step); },  // with the screen places
        start);
    if (HasFatalFailure())
        return;
    // The whole history undoes back to the start, and redoes again.
    const std::string end = control.bytes();
    TextBuffer atStart(start);
    while (control.canUndo())
        control.undoEdit();
    expectSameModel(control, atStart, -1);
    while (control.canRedo())
        control.redoEdit();
    expectSameModel(control, reference, -2);
    ASSERT_EQ(control.bytes(), end);
}

TEST(EditControlModel, SelectionFollowsTheLineBreakRule)
{
    test::StandaloneControl control;
    kez::testing::selectionFollowsTheLineBreakRule(control);
}

TEST(EditControlModel, EmptyTextHasOneLine)
{
    test::StandaloneControl control;
    control.setBytes("");
    EXPECT_EQ(control.lineCount(), 1);
    EXPECT_EQ(control.lineIndex(0), 0);
    EXPECT_EQ(control.lineIndex(1), -1);
    EXPECT_EQ(control.lineLength(0), 0);
    EXPECT_EQ(control.lineFromChar(-1), 0);
}

TEST(EditControlModel, LoneCrAndLfThatMeetBecomeALineBreak)
{
    kez::testing::loneCrAndLfThatMeetBecomeALineBreak<test::StandaloneControl>([](EditControl& c) { c.undoEdit(); });
}

TEST(EditControlModel, FindNextMatchesTheReferenceSearch)
{
    test::StandaloneControl control;
    kez::testing::findNextLikeReference(control, 3);
}

TEST(EditControlUndo, CompoundEditIsOneStepAndHistoryIsMultiLevel)
{
    test::StandaloneControl control;
    control.setBytes("start");
    control.setSel(5, 5);
    control.replaceSel("1", true);
    control.replaceSel("2", true);
    {
        CompoundEdit step(control);
        control.replaceSel("\r\n", true);
        control.replaceSel("\t", true);
        control.replaceSel("\t", true);
    }
    EXPECT_EQ(control.bytes(), "start12\r\n\t\t");
    control.undoEdit();
    EXPECT_EQ(control.bytes(), "start12");
    control.undoEdit();
    EXPECT_EQ(control.bytes(), "start1");
    control.undoEdit();
    EXPECT_EQ(control.bytes(), "start");
    EXPECT_FALSE(control.isModified());
    control.redoEdit();
    control.redoEdit();
    control.redoEdit();
    EXPECT_EQ(control.bytes(), "start12\r\n\t\t");
}

TEST(EditControlUndo, TemporaryChangeLeavesHistoryAndModifiedFlag)
{
    for (const bool modifiedBefore : {false, true}) {
        test::StandaloneControl control;
        control.setBytes("a\r\nb");
        control.setSel(4, 4);
        if (modifiedBefore)
            control.replaceSel("c", true);
        const std::string before = control.bytes();
        const int steps = control.editor().document().undoSteps();

        // The checker's temporary line break at the end of the text.
        const int end = control.textLength();
        control.setSel(end, end);
        control.replaceSel("\r\n", false);
        EXPECT_EQ(control.bytes(), before + "\r\n");
        EXPECT_EQ(control.lineCount(), 3);
        EXPECT_EQ(control.isModified(), modifiedBefore);
        control.setSel(end, end + 2);
        control.replaceSel("", false);

        EXPECT_EQ(control.bytes(), before);
        EXPECT_EQ(control.isModified(), modifiedBefore);
        EXPECT_EQ(control.editor().document().undoSteps(), steps);
        EXPECT_FALSE(control.canRedo());
        if (modifiedBefore) {
            control.undoEdit();
            EXPECT_EQ(control.bytes(), "a\r\nb");
            EXPECT_FALSE(control.isModified());
        } else {
            EXPECT_FALSE(control.canUndo());
        }
    }
}

// Pastes mime data and copies through the clipboard, as the Edit menu does.
struct PasteProbe : test::StandaloneControl {
    void insert(const QMimeData* data)
    {
        auto* copy = new QMimeData;
        for (const QString& format : data->formats())
            copy->setData(format, data->data(format));
        QApplication::clipboard()->setMimeData(copy);
        pasteText();
    }
    QMimeData* copied()
    {
        copySel();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        auto* copy = new QMimeData;
        for (const QString& format : data->formats())
            copy->setData(format, data->data(format));
        return copy;
    }
};

TEST(EditControlInput, PastedTextArrivesInTheCodePageWithCrLf)
{
    struct Case {
        QString pasted;
        std::string expected;
    } cases[] = {
        {QStringLiteral("one\ntwo\n"), "one\r\ntwo\r\n"},
        {QStringLiteral("one\r\ntwo"), "one\r\ntwo"},
        {QString::fromUtf8("caf\u00E9 \u20AC \u0101"), "caf\xE9 \x80 ?"},
    };
    for (const Case& c : cases) {
        PasteProbe control;
        QMimeData data;
        data.setText(c.pasted);
        control.insert(&data);
        EXPECT_EQ(control.bytes(), c.expected);
    }
}

TEST(EditControlInput, CopyCarriesTheExactBytes)
{
    const std::string bytes("x\r\ny\n\rz\0\x81", 9);
    PasteProbe from;
    from.setBytes(bytes);
    from.setSel(0, -1);
    std::unique_ptr<QMimeData> data(from.copied());
    EXPECT_EQ(QString::fromUtf8("x\r\ny\n\rz") + QChar(0) + QChar(0x81), data->text());
    PasteProbe to;
    to.insert(data.get());
    EXPECT_EQ(to.bytes(), bytes);
}

TEST(EditControlInput, TypedCharactersOutsideTheCodePageBecomeQuestionMarks)
{
    test::StandaloneControl control;
    control.show();
    // Format characters (zero-width space, byte-order mark, soft hyphen) are
    // drawn as nothing: they must not slip in unseen.
    for (const QChar c : QString::fromUtf16(u"a\u20AC\u0101\u00A0\u200B\uFEFF\u00AD")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&control, &press);
    }
    EXPECT_EQ(control.bytes(), "a\x80?\xA0??\xAD");
}

TEST(EditControlInput, CommandKeysNeverReachTheText)
{
    test::StandaloneControl control;
    control.show();
    QTest::keyClick(&control, Qt::Key_Tab);
    QTest::keyClick(&control, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(&control, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(&control, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(control.bytes(), "");
}

}  // namespace
