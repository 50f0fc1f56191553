// TextDocument: the undo history against the states it passed through, the
// modified flag, the temporary change, change notifications, Replace All,
// and loading that fails without changing anything.

#include "tests/support/address_space_limit.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_file.h"
#include "tests/textcore/edit_model.h"
#include "textcore/text_buffer.h"
#include "textcore/text_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

using kez::Selection;
using kez::TextDocument;
using kez::TextSnapshot;
using kez::test::TempFile;
using kez::testing::randomPiece;
using Kind = TextDocument::EditKind;

TEST(TextDocumentHistory, RandomStepsUndoAndRedoThroughEveryState)
{
    std::mt19937 rng(21);
    TextDocument doc;
    ASSERT_TRUE(doc.setBytes(randomPiece(rng, 100)));
    std::vector<std::string> states{doc.bytes()};
    std::vector<TextSnapshot> snapshots{doc.snapshot()};
    for (int step = 0; step < 300; ++step) {
        std::string model = states.back();
        std::uniform_int_distribution<int> pos(0, static_cast<int>(model.size()));
        // Now and then a few edits as one compound step.
        const int edits = step % 7 == 3 ? 3 : 1;
        if (edits > 1)
            doc.beginCompound();
        for (int e = 0; e < edits; ++e) {
            int a = pos(rng) % (static_cast<int>(model.size()) + 1);
            int b = std::min(a + static_cast<int>(rng() % 6), static_cast<int>(model.size()));
            const std::string piece = randomPiece(rng, 5);
            ASSERT_TRUE(doc.replace(a, b - a, piece));
            model.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), piece);
        }
        if (edits > 1)
            doc.endCompound();
        ASSERT_EQ(doc.bytes(), model) << step;
        states.push_back(model);
        snapshots.push_back(doc.snapshot());
        // Sometimes undo and redo a few steps before going on.
        if (step % 11 == 10) {
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(doc.undo());
            ASSERT_EQ(doc.bytes(), states[states.size() - 4]);
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(doc.redo());
            ASSERT_EQ(doc.bytes(), model);
        }
    }
    ASSERT_EQ(doc.undoSteps(), 300);
    for (std::size_t i = states.size() - 1; i-- > 0;) {
        ASSERT_TRUE(doc.undo());
        ASSERT_EQ(doc.bytes(), states[i]) << i;
        ASSERT_EQ(doc.lineCount(), kez::TextBuffer(states[i]).lineCount()) << i;
    }
    EXPECT_FALSE(doc.canUndo());
    EXPECT_FALSE(doc.isModified());
    for (std::size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(doc.redo());
        ASSERT_EQ(doc.bytes(), states[i]) << i;
    }
    EXPECT_FALSE(doc.canRedo());
    // The snapshots taken on the way are the states they were taken of.
    for (std::size_t i = 0; i < states.size(); ++i)
        ASSERT_EQ(snapshots[i].text(), states[i]) << i;
}

// One line of a step table: an edit (kind, at, length, text), "undo",
// "redo", "clean" (setModified(false)), "end" (endTypingRun), "begin"/"close"
// (a compound step).
struct Op {
    const char* what;
    int at = 0;
    int length = 0;
    const char* text = "";
};

struct StepCase {
    const char* name;
    const char* start;
    std::vector<Op> ops;
    // The text after each undo, from the end back to the start.
    std::vector<const char*> undone;
};

Op type(int at, const char* text, int length = 0) { return {"type", at, length, text}; }
Op edit(int at, int length, const char* text) { return {"edit", at, length, text}; }
Op op(const char* what) { return {what}; }

class UndoSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(UndoSteps, UndoTakesBackOneStepAtATime)
{
    const StepCase& c = GetParam();
    TextDocument doc;
    ASSERT_TRUE(doc.setBytes(std::string_view(c.start)));
    for (const Op& o : c.ops) {
        const std::string what = o.what;
        if (what == "type")
            ASSERT_TRUE(doc.replace(o.at, o.length, o.text, Kind::Typing));
        else if (what == "edit")
            ASSERT_TRUE(doc.replace(o.at, o.length, o.text, Kind::Step));
        else if (what == "undo")
            ASSERT_TRUE(doc.undo());
        else if (what == "redo")
            ASSERT_TRUE(doc.redo());
        else if (what == "clean")
            doc.setModified(false);
        else if (what == "end")
            doc.endTypingRun();
        else if (what == "begin")
            doc.beginCompound();
        else if (what == "close")
            doc.endCompound();
    }
    for (const char* expected : c.undone) {
        ASSERT_TRUE(doc.canUndo()) << expected;
        doc.undo();
        EXPECT_EQ(doc.bytes(), expected);
    }
    EXPECT_FALSE(doc.canUndo());
}

INSTANTIATE_TEST_SUITE_P(TextDocument, UndoSteps, ::testing::Values(
    StepCase{"ARunOfTypingIsOneStep", "x", {type(1, "a"), type(2, "b"), type(3, "c")}, {"x"}},
    StepCase{"TypingElsewhereStartsAStep", "x", {type(1, "a"), type(2, "b"), type(0, "c")}, {"xab", "x"}},
    StepCase{"TypingOverASelectionAndOnIsOneStep", "abc def", {type(4, "h", 3), type(5, "i")}, {"abc def"}},
    StepCase{"AnEditEndsTheRun", "x", {type(1, "a"), edit(2, 0, "\r\n\t"), type(5, "b"), type(6, "c")},
             {"xa\r\n\t", "xa", "x"}},
    StepCase{"EachDeletionIsAStep", "abcd", {edit(3, 1, ""), edit(2, 1, "")}, {"abc", "abcd"}},
    StepCase{"EndingTheRunStartsAStep", "x", {type(1, "a"), op("end"), type(2, "b")}, {"xa", "x"}},
    StepCase{"SavingEndsTheRun", "x", {type(1, "a"), op("clean"), type(2, "b")}, {"xa", "x"}},
    StepCase{"UndoEndsTheRun", "x", {type(1, "a"), edit(0, 0, "z"), op("undo"), type(2, "b")}, {"xa", "x"}},
    StepCase{"ACompoundIsOneStep", "x",
             {type(1, "a"), op("begin"), edit(2, 0, "\r\n"), edit(4, 0, "\t"), edit(5, 0, "\t"), op("close"),
              type(6, "b")},
             {"xa\r\n\t\t", "xa", "x"}},
    StepCase{"NestedCompoundsAreOneStep", "x",
             {op("begin"), edit(1, 0, "a"), op("begin"), edit(2, 0, "b"), op("close"), edit(3, 0, "c"), op("close")},
             {"x"}},
    StepCase{"TypingInACompoundIsPartOfIt", "x", {op("begin"), type(1, "a"), type(2, "b"), op("close")}, {"x"}},
    StepCase{"RedoneStepsUndoAgain", "x", {type(1, "a"), op("end"), type(2, "b"), op("undo"), op("redo")},
             {"xa", "x"}}
), kez::test::CaseName());

TEST(TextDocumentHistory, UndoHandsBackTheSelectionBeforeTheStep)
{
    TextDocument doc;
    ASSERT_TRUE(doc.setBytes(std::string_view("one two three")));
    ASSERT_TRUE(doc.replace(4, 3, "2", Kind::Typing, Selection{7, 4}));
    ASSERT_TRUE(doc.replace(5, 0, "!", Kind::Typing, Selection{5, 5}));
    EXPECT_EQ(doc.undo(), (Selection{7, 4}));  // the selection typed over, its direction kept
    EXPECT_EQ(doc.redo(), (Selection{6, 6}));  // a caret after the run
    ASSERT_TRUE(doc.replace(0, 4, ""));
    EXPECT_EQ(doc.undo(), (Selection{0, 4}));  // without one: the bytes replaced
    EXPECT_EQ(doc.undo(), (Selection{7, 4}));
    EXPECT_EQ(doc.undo(), std::nullopt);
}

TEST(TextDocumentHistory, ModifiedFollowsTheStateMarkedUnmodified)
{
    TextDocument doc;
    ASSERT_TRUE(doc.setBytes(std::string_view("a")));
    EXPECT_FALSE(doc.isModified());
    doc.replace(1, 0, "b");
    EXPECT_TRUE(doc.isModified());
    doc.setModified(false);  // saved
    doc.replace(2, 0, "c");
    EXPECT_TRUE(doc.isModified());
    doc.undo();
    EXPECT_FALSE(doc.isModified());
    doc.undo();
    EXPECT_TRUE(doc.isModified());
    doc.redo();
    EXPECT_FALSE(doc.isModified());
    // Undone past the saved state and changed otherwise: no state is the saved one.
    doc.undo();
    doc.replace(0, 0, "z");
    EXPECT_TRUE(doc.isModified());
    doc.undo();
    EXPECT_TRUE(doc.isModified());
    doc.setModified(true);
    doc.redo();
    EXPECT_TRUE(doc.isModified());
}

TEST(TextDocumentHistory, TemporaryChangeRevertedAtOnceLeavesNoTrace)
{
    for (const bool modifiedBefore : {false, true}) {
        SCOPED_TRACE(modifiedBefore);
        TextDocument doc;
        ASSERT_TRUE(doc.setBytes(std::string_view("a\r\nb")));
        if (modifiedBefore) {
            doc.replace(4, 0, "c");
            doc.undo();
            doc.redo();  // a redo step would be dropped by a step of the history
        }
        const std::string before = doc.bytes();
        const int steps = doc.undoSteps();
        const int end = doc.size();
        ASSERT_TRUE(doc.replace(end, 0, "\r\n", Kind::Temporary));
        EXPECT_EQ(doc.lineCount(), 3);
        EXPECT_EQ(doc.isModified(), modifiedBefore);
        ASSERT_TRUE(doc.replace(end, 2, "", Kind::Temporary));
        EXPECT_EQ(doc.bytes(), before);
        EXPECT_EQ(doc.isModified(), modifiedBefore);
        EXPECT_EQ(doc.undoSteps(), steps);
        EXPECT_FALSE(doc.canRedo());
        EXPECT_EQ(doc.canUndo(), modifiedBefore);
    }
}

TEST(TextDocumentHistory, TemporaryChangeFollowedByAnotherEditBecomesAStep)
{
    TextDocument doc;
    ASSERT_TRUE(doc.setBytes(std::string_view("ab")));
    ASSERT_TRUE(doc.replace(2, 0, "\r\n", Kind::Temporary));
    ASSERT_TRUE(doc.replace(0, 0, "x"));
    EXPECT_TRUE(doc.isModified());
    doc.undo();
    EXPECT_EQ(doc.bytes(), "ab\r\n");
    doc.undo();
    EXPECT_EQ(doc.bytes(), "ab");
    EXPECT_FALSE(doc.isModified());
}

TEST(TextDocumentChanges, ListenersHearEveryChangeWithItsLines)
{
    TextDocument doc;
    std::vector<TextDocument::Change> heard;
    const int id = doc.addChangeListener([&](const TextDocument::Change& c) { heard.push_back(c); });
    ASSERT_TRUE(doc.setBytes(std::string_view("a\r\nb\r\nc")));
    doc.replace(3, 1, "x\r\ny");  // line 1 becomes two
    doc.replace(2, 0, "q");       // a CR LF broken in two: one line fewer
    doc.undo();
    doc.removeChangeListener(id);
    doc.replace(0, 0, "unheard");
    using C = TextDocument::Change;
    const auto same = [](const C& a, const C& b) {
        return a.position == b.position && a.removed == b.removed && a.inserted == b.inserted
            && a.firstLine == b.firstLine && a.lineDelta == b.lineDelta;
    };
    const std::vector<C> expected{{0, 0, 7, 0, 2, {}}, {3, 1, 4, 1, 1, {}}, {2, 0, 1, 0, -1, {}}, {2, 1, 0, 0, 1, {}}};
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(same(heard[i], expected[i])) << i << ": " << heard[i].position << " " << heard[i].removed << " "
                                                 << heard[i].inserted << " " << heard[i].firstLine << " "
                                                 << heard[i].lineDelta;
}

// Replace All as the view's one-pass loop over findInText does it.
std::string replacedInOnePass(const std::string& text, const std::string& what, const std::string& with,
                              bool matchCase, int& count)
{
    std::string out;
    count = 0;
    int from = 0;
    const int last = static_cast<int>(text.size()) - static_cast<int>(what.size());
    while (from <= last) {
        const int hit = kez::findInText(text, what, from, true, matchCase);
        if (hit < from)
            break;
        out.append(text, static_cast<std::size_t>(from), static_cast<std::size_t>(hit - from)).append(with);
        from = hit + static_cast<int>(what.size());
        ++count;
    }
    return out.append(text.substr(std::min<std::size_t>(from, text.size())));
}

TEST(TextDocumentReplaceAll, MatchesTheOnePassReplacementAndIsOneStep)
{
    struct Case {
        std::string text, what, with;
        bool matchCase;
    } cases[] = {
        {"Note note NOTE", "note", "x", false},
        {"Note note NOTE", "note", "x", true},
        {"aaaa", "aa", "a", true},            // never searches what it just put in
        {"a\r\nb\r\n", "\n", "N", true},      // no half of a line break
        {"a\rb\nc", "b", "", true},           // a lone CR and LF that meet make a break
        {"(= n 1)\r\n(= n 10)", "(= n 1", "(= m 1", true},
        {"nothing here", "zz", "y", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.what);
        TextDocument doc;
        ASSERT_TRUE(doc.setBytes(std::string_view(c.text)));
        int expectedCount = 0;
        const std::string expected = replacedInOnePass(c.text, c.what, c.with, c.matchCase, expectedCount);
        int lastEnd = -1;
        EXPECT_EQ(doc.replaceAll(c.what, c.with, c.matchCase, Selection{1, 1}, &lastEnd), expectedCount);
        EXPECT_EQ(doc.bytes(), expected);
        EXPECT_EQ(doc.lineCount(), kez::TextBuffer(expected).lineCount());
        if (expectedCount == 0) {
            EXPECT_FALSE(doc.canUndo());
            continue;
        }
        EXPECT_EQ(doc.undo(), (Selection{1, 1}));
        EXPECT_EQ(doc.bytes(), c.text);
        EXPECT_FALSE(doc.canUndo());
    }
}

// ------------------------------------------------------------------ loading

TEST(TextDocumentLoad, ReadsTheFileWholeAndLeavesItUnmodified)
{
    std::mt19937 rng(4);
    std::string bytes;
    for (int i = 0; i < 2000; ++i)
        bytes += randomPiece(rng, 40);
    TempFile file;
    file.write(bytes);
    TextDocument doc;
    doc.replace(0, 0, "old");
    const TextDocument::LoadResult result = doc.loadFile(file.path());
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(doc.bytes(), bytes);
    EXPECT_EQ(doc.lineCount(), kez::TextBuffer(bytes).lineCount());
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.canUndo());
}

TEST(TextDocumentLoad, ReadsFromAPipe)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string bytes = "(a)\r\n(b)";
    ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fds[1]);
    TextDocument doc;
    EXPECT_TRUE(doc.loadFrom(fds[0]).ok());
    ::close(fds[0]);
    EXPECT_EQ(doc.bytes(), bytes);
}

TEST(TextDocumentLoad, FailuresChangeNothing)
{
    TextDocument doc;
    ASSERT_TRUE(doc.setBytes(std::string_view("kept")));
    doc.replace(4, 0, "!");

    const TextDocument::LoadResult missing = doc.loadFile("/nonexistent/dir/x.kez");
    EXPECT_EQ(missing.status, TextDocument::LoadStatus::ReadError);
    EXPECT_EQ(missing.error, ENOENT);

    const TextDocument::LoadResult directory = doc.loadFile("/tmp");
    EXPECT_EQ(directory.status, TextDocument::LoadStatus::ReadError);
    EXPECT_EQ(directory.error, EISDIR);

    // A sparse file one byte above the limit is refused before it is read.
    TempFile large;
    ASSERT_EQ(::ftruncate(large.fd(), static_cast<off_t>(TextSnapshot::kMaxTextSize) + 1), 0);
    EXPECT_EQ(doc.loadFile(large.path()).status, TextDocument::LoadStatus::TooLarge);

    EXPECT_EQ(doc.bytes(), "kept!");
    EXPECT_TRUE(doc.isModified());
    EXPECT_TRUE(doc.canUndo());
}

TEST(TextDocumentLoadDeathTest, NoMemoryForTheFileIsReportedAndChangesNothing)
{
#ifdef KEZ_NO_ADDRESS_LIMIT
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    TempFile large;
    ASSERT_EQ(::ftruncate(large.fd(), 600 << 20), 0);  // sparse: costs no disk
    const std::string path = large.path();
    EXPECT_EXIT(
        {
            kez::test::limitAddressSpace(300 << 20);
            TextDocument doc;
            doc.setBytes(std::string_view("kept"));
            const TextDocument::LoadResult result = doc.loadFile(path);
            std::exit(result.status == TextDocument::LoadStatus::OutOfMemory && doc.bytes() == "kept" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace

namespace {

TEST(TextDocumentReplaceAll, LongTextsInManyPiecesMatchTheOnePassReplacement)
{
    // Occurrences straddle pieces and search windows; breaks form and part.
    std::mt19937 rng(17);
    std::string text;
    while (text.size() < 300'000)
        text += randomPiece(rng, 30);
    const struct {
        const char* what;
        const char* with;
        bool matchCase;
    } cases[] = {{"ab", "X", true}, {"\r\n", "", true}, {"A(", "((", false}, {"\n\r", "\r\n\r", true},
                 {"b\xA0", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextDocument doc;
        // Held in many pieces: built from edits.
        for (std::size_t at = 0; at < text.size(); at += 1000)
            ASSERT_TRUE(doc.replace(static_cast<int>(at), 0, std::string_view(text).substr(at, 1000)));
        ASSERT_EQ(doc.bytes(), text);
        int expectedCount = 0;
        const std::string expected = replacedInOnePass(text, c.what, c.with, c.matchCase, expectedCount);
        EXPECT_EQ(doc.replaceAll(c.what, c.with, c.matchCase), expectedCount);
        EXPECT_EQ(doc.bytes(), expected);
        EXPECT_EQ(doc.lineCount(), kez::TextBuffer(expected).lineCount());
        doc.undo();
        EXPECT_EQ(doc.bytes(), text);
    }
}

}  // namespace
