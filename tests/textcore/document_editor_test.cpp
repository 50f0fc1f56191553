// DocumentEditor against TextBuffer, the reference model of the edit
// operations, and its own duties: the CR LF rule of the selection, the
// undo steps of typing, find.

#include "tests/textcore/edit_model.h"
#include "textcore/document_editor.h"
#include "textcore/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using kez::DocumentEditor;
using kez::Selection;
using kez::TextBuffer;
using kez::testing::expectSameModel;
using kez::testing::outsidePairs;
using kez::testing::randomPiece;

TEST(DocumentEditorModel, RandomEditsMatchTheReferenceModel)
{
    DocumentEditor editor;
    TextBuffer reference;
    std::mt19937 rng(7);
    std::string start;
    kez::testing::randomEditsAgainstReference(
        editor, reference, rng, 400,
        [&](const std::string& piece, int step) {
            if (step % 4 == 1)
                ASSERT_TRUE(editor.typeText(piece));
            else
                editor.replaceSel(piece, true);
        },
        [](int) {}, start);
    if (HasFatalFailure())
        return;
    // The whole history undoes back to the start, and redoes again.
    const std::string end = editor.bytes();
    while (editor.canUndo())
        ASSERT_TRUE(editor.undo());
    expectSameModel(editor, TextBuffer(start), -1);
    EXPECT_FALSE(editor.isModified());
    while (editor.canRedo())
        ASSERT_TRUE(editor.redo());
    expectSameModel(editor, reference, -2);
    ASSERT_EQ(editor.bytes(), end);
}

TEST(DocumentEditorSelection, SelectionFollowsTheLineBreakRule)
{
    DocumentEditor editor;
    kez::testing::selectionFollowsTheLineBreakRule(editor);
}

TEST(DocumentEditorSelection, ASelectionKeepsItsDirection)
{
    DocumentEditor editor;
    editor.setBytes(std::string_view("ab\r\ncd\r\n"));
    editor.setSel(6, 2);
    EXPECT_EQ(editor.anchor(), 2);
    EXPECT_EQ(editor.caret(), 6);
    editor.select(7, 1);  // backwards, both ends moved out of their breaks
    EXPECT_EQ(editor.anchor(), 6);
    EXPECT_EQ(editor.caret(), 1);
    EXPECT_EQ(editor.getSel(), (Selection{1, 6}));
}

TEST(DocumentEditorSelection, ACaretLeftInsideANewLineBreakMovesToItsStart)
{
    kez::testing::loneCrAndLfThatMeetBecomeALineBreak<DocumentEditor>([](DocumentEditor& e) { e.undo(); });
}

TEST(DocumentEditorFind, FindNextMatchesTheReferenceSearch)
{
    DocumentEditor editor;
    kez::testing::findNextLikeReference(editor, 1);
}

TEST(DocumentEditorUndo, StepsAsTheUserMakesThem)
{
    DocumentEditor editor;
    editor.setBytes(std::string_view("abc def"));
    // Typing over a selection, and on: one step.
    editor.setSel(4, 7);
    editor.typeText("x");
    editor.typeText("y");
    EXPECT_EQ(editor.bytes(), "abc xy");
    // Enter with its tabs: one step; typing after it one of its own.
    {
        kez::CompoundEdit step(editor);
        editor.insertText("\r\n");
        editor.insertText("\t");
    }
    editor.typeText("z");
    editor.typeText("z");
    // The caret moved away and back: typing there is a new step.
    editor.setSel(0, 0);
    editor.setSel(11, 11);
    editor.typeText("!");
    EXPECT_EQ(editor.bytes(), "abc xy\r\n\tzz!");
    const char* undone[] = {"abc xy\r\n\tzz", "abc xy\r\n\t", "abc xy", "abc def"};
    for (const char* expected : undone) {
        ASSERT_TRUE(editor.undo());
        EXPECT_EQ(editor.bytes(), expected);
    }
    EXPECT_FALSE(editor.canUndo());
    // Back to the selection that was typed over.
    EXPECT_EQ(editor.getSel(), (Selection{4, 7}));
    EXPECT_FALSE(editor.isModified());
}

TEST(DocumentEditorUndo, UndoPutsTheCaretBackAtTheChange)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "(= n " + std::to_string(i) + ")\r\n";
    text += "last";
    const int caret = static_cast<int>(text.size()) - 2;
    const std::function<void(DocumentEditor&)> changes[] = {
        [](DocumentEditor& e) { e.setSel(e.getSel().start - 1, e.getSel().start); e.clearSel(); },
        [](DocumentEditor& e) { e.setSel(e.getSel().start, e.getSel().start + 1); e.clearSel(); },
        [](DocumentEditor& e) { e.insertText("\r\n\t"); },
        [](DocumentEditor& e) { e.typeText("ab"); },
        [](DocumentEditor& e) { EXPECT_EQ(e.replaceAll("(= n 1", "(= m 1", true), 111); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        DocumentEditor editor;
        editor.setBytes(text);
        editor.setSel(caret, caret);
        changes[i](editor);
        ASSERT_TRUE(editor.undo());
        EXPECT_EQ(editor.bytes(), text) << i;
        EXPECT_NEAR(editor.getSel().end, caret, 1) << i;
    }
}

TEST(DocumentEditorUndo, ReplaceAllLeavesTheCaretAfterTheLastReplacement)
{
    DocumentEditor editor;
    editor.setBytes(std::string_view("q abcq q"));
    EXPECT_EQ(editor.replaceAll("q", "QQ", true), 3);
    EXPECT_EQ(editor.bytes(), "QQ abcQQ QQ");
    EXPECT_EQ(editor.getSel(), (Selection{11, 11}));
    editor.typeText("z");  // a step of its own
    editor.undo();
    EXPECT_EQ(editor.bytes(), "QQ abcQQ QQ");
    EXPECT_EQ(editor.replaceAll("missing", "x", true), 0);
}

TEST(DocumentEditorUndo, TemporaryChangeLeavesHistoryAndModifiedFlag)
{
    for (const bool modifiedBefore : {false, true}) {
        DocumentEditor editor;
        editor.setBytes(std::string_view("a\r\nb"));
        editor.setSel(4, 4);
        if (modifiedBefore)
            editor.replaceSel("c", true);
        const std::string before = editor.bytes();
        const int steps = editor.document().undoSteps();
        const int end = editor.textLength();
        editor.setSel(end, end);
        editor.replaceSel("\r\n", false);
        EXPECT_EQ(editor.bytes(), before + "\r\n");
        EXPECT_EQ(editor.isModified(), modifiedBefore);
        editor.setSel(end, end + 2);
        editor.replaceSel("", false);
        EXPECT_EQ(editor.bytes(), before);
        EXPECT_EQ(editor.isModified(), modifiedBefore);
        EXPECT_EQ(editor.document().undoSteps(), steps);
        EXPECT_FALSE(editor.canRedo());
        if (modifiedBefore) {
            editor.undo();
            EXPECT_EQ(editor.bytes(), "a\r\nb");
            EXPECT_FALSE(editor.isModified());
        } else {
            EXPECT_FALSE(editor.canUndo());
        }
    }
}

TEST(DocumentEditorText, SetBytesResetsEverything)
{
    DocumentEditor editor;
    editor.setBytes(std::string_view("abc"));
    editor.setSel(1, 2);
    editor.typeText("x");
    ASSERT_TRUE(editor.setBytes(std::string("new\r\ntext")));
    EXPECT_EQ(editor.getSel(), (Selection{0, 0}));
    EXPECT_FALSE(editor.isModified());
    EXPECT_FALSE(editor.canUndo());
    EXPECT_EQ(editor.textRange(9, 3), "\r\ntext");
    EXPECT_EQ(editor.snapshot().text(), "new\r\ntext");
    editor.clearText();
    EXPECT_EQ(editor.lineCount(), 1);
    EXPECT_EQ(editor.lineIndex(1), -1);
    EXPECT_EQ(editor.lineLength(0), 0);
}

}  // namespace

namespace {

TEST(DocumentEditorText, ARunOfTypingGrowsOnePieceInPlace)
{
    // Typing adds to the piece it extends rather than a piece per key; the
    // undo history shares those bytes.
    DocumentEditor editor;
    editor.setBytes(std::string(100'000, 'x'));
    const int before = editor.snapshot().pieceCount();
    editor.setSel(50'001, 50'001);
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(editor.typeText(i % 50 == 49 ? "\r\n" : "a"));
    EXPECT_LE(editor.snapshot().pieceCount(), before + 2 + 3000 / 1000);
    EXPECT_EQ(editor.document().undoSteps(), 1);
    editor.undo();
    EXPECT_EQ(editor.bytes(), std::string(100'000, 'x'));
}

}  // namespace
