// Find, Find Next and Replace on a TextBuffer, with scripted dialogs.

#include "tests/support/case_name.h"
#include "tests/view/search_test_support.h"
#include "textcore/text_buffer.h"
#include "view/find_replace.h"

#include <gtest/gtest.h>

#include <ostream>

namespace kez {
namespace {

using test::press;
namespace result = search_result;

struct FindCase {
    const char* name;
    const char* text;
    Selection sel;
    const char* what;
    bool forward;
    bool matchCase;
    Selection expected;
    bool beeps;
};

void PrintTo(const FindCase& c, std::ostream* os)
{
    *os << c.name;
}

class FindNextTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindNextTest, SelectsTheOccurrenceOrKeepsTheSelection)
{
    const FindCase& c = GetParam();
    test::SearchServices fakes;
    TextBuffer text(c.text);
    text.setSel(c.sel.start, c.sel.end);
    EXPECT_EQ(findNext(text, fakes.services, c.what, c.forward, c.matchCase), !c.beeps);
    EXPECT_EQ(text.getSel(), c.expected);
    EXPECT_EQ(fakes.beeps.beeps, c.beeps ? 1 : 0);
}

// "ab Ab ab": occurrences of "ab" at 0, 3 (as "Ab") and 6.
INSTANTIATE_TEST_SUITE_P(Cases, FindNextTest, ::testing::Values(
    FindCase{"ForwardFromCaret", "ab Ab ab", {1, 1}, "ab", true, false, {3, 5}, false},
    FindCase{"ForwardFromSelectionEnd", "ab Ab ab", {0, 2}, "ab", true, false, {3, 5}, false},
    FindCase{"ForwardMatchCaseSkipsOtherCase", "ab Ab ab", {0, 2}, "ab", true, true, {6, 8}, false},
    FindCase{"ForwardWithoutCaseFindsOtherCase", "ab Ab ab", {0, 2}, "AB", true, false, {3, 5}, false},
    FindCase{"ForwardWrapsToTheStart", "ab Ab ab", {6, 8}, "ab", true, false, {0, 2}, false},
    FindCase{"BackwardNearestBeforeSelectionStart", "ab Ab ab", {6, 8}, "ab", false, false, {3, 5}, false},
    FindCase{"BackwardMatchCase", "ab Ab ab", {6, 8}, "ab", false, true, {0, 2}, false},
    FindCase{"BackwardWrapsToTheEnd", "ab Ab ab", {0, 2}, "ab", false, false, {6, 8}, false},
    FindCase{"AcrossALineBreak", "x\r\ny", {0, 0}, "x\r\ny", true, true, {0, 4}, false},
    FindCase{"NotFoundKeepsSelection", "ab Ab ab", {1, 4}, "zz", true, false, {1, 4}, true},
    FindCase{"OnlyOtherCaseWithMatchCase", "Ab", {0, 0}, "ab", false, true, {0, 0}, true},
    FindCase{"EmptyText", "", {0, 0}, "a", true, false, {0, 0}, true}),
    kez::test::CaseName());

TEST(FindCommand, SelectionBecomesTheSearchTextEvenWhenCancelled)
{
    test::SearchServices fakes;
    TextBuffer text("one two one");
    text.setSel(0, 3);
    SearchState state;
    fakes.dialogs.then(press(result::Cancel));
    onEditFind(text, fakes.services, state);
    EXPECT_EQ(fakes.dialogs.shown.at(0).find, "one");
    EXPECT_EQ(state.find, "one");
    EXPECT_EQ(text.getSel(), (Selection{0, 3}));  // cancel: nothing searched

    onEditFindNext(text, fakes.services, state);  // F3 afterwards searches for that word
    EXPECT_EQ(text.getSel(), (Selection{8, 11}));
    EXPECT_EQ(fakes.beeps.beeps, 0);
}

TEST(FindCommand, OkKeepsTheValuesAndSearches)
{
    test::SearchServices fakes;
    TextBuffer text("Key key KEY");
    text.setSel(11, 11);
    SearchState state;
    state.find = "old";
    fakes.dialogs.then(press(result::Ok, {"KEY", "", false, true}));
    onEditFind(text, fakes.services, state);
    EXPECT_EQ(fakes.dialogs.shown.at(0).find, "old");  // no selection: the stored text
    EXPECT_EQ(state.find, "KEY");
    EXPECT_FALSE(state.searchDown);
    EXPECT_TRUE(state.matchCase);
    EXPECT_EQ(text.getSel(), (Selection{8, 11}));

    // The stored direction and case are shown next time and used by F3.
    text.setSel(0, 0);
    fakes.dialogs.then(press(result::Cancel));
    onEditFind(text, fakes.services, state);
    EXPECT_FALSE(fakes.dialogs.shown.at(1).searchDown);
    EXPECT_TRUE(fakes.dialogs.shown.at(1).matchCase);
    text.setSel(5, 5);
    onEditFindNext(text, fakes.services, state);
    EXPECT_EQ(text.getSel(), (Selection{8, 11}));  // backwards, wrapped, only "KEY"
}

TEST(FindCommand, CancelDoesNotTakeTheTypedValues)
{
    test::SearchServices fakes;
    TextBuffer text("abc");
    SearchState state{"b", "", true, false};
    fakes.dialogs.then(press(result::Cancel, {"c", "", false, true}));
    onEditFind(text, fakes.services, state);
    EXPECT_EQ(state.find, "b");
    EXPECT_TRUE(state.searchDown);
    EXPECT_FALSE(state.matchCase);
}

TEST(FindNextCommand, EnabledOnlyWithAStoredTextAndSilentWithout)
{
    test::SearchServices fakes;
    TextBuffer text("abc");
    text.setSel(1, 2);
    SearchState state;
    EXPECT_FALSE(canFindNext(state));
    onEditFindNext(text, fakes.services, state);
    EXPECT_EQ(text.getSel(), (Selection{1, 2}));
    EXPECT_EQ(fakes.beeps.beeps, 0);

    state.find = "zz";
    EXPECT_TRUE(canFindNext(state));
    onEditFindNext(text, fakes.services, state);
    EXPECT_EQ(text.getSel(), (Selection{1, 2}));
    EXPECT_EQ(fakes.beeps.beeps, 1);
}

TEST(ReplaceCommand, ReopensWithTheValuesJustEnteredUntilClosed)
{
    test::SearchServices fakes;
    TextBuffer text("a b a b");
    text.setSel(2, 3);
    SearchState state;
    fakes.dialogs.then(press(result::FindNext, {"a", "x", true, false}));
    fakes.dialogs.then(press(result::Replace));
    fakes.dialogs.then(press(result::ReplaceAll, {"b", "yy", true, false}));
    fakes.dialogs.then(press(result::Cancel, {"ignored", "ignored", false, true}));
    onEditReplace(text, fakes.services, state);

    ASSERT_EQ(fakes.dialogs.replaceRuns, 4);
    EXPECT_EQ(fakes.dialogs.shown[0].find, "b");  // the selection, taken at once
    EXPECT_EQ(fakes.dialogs.shown[1].find, "a");
    EXPECT_EQ(fakes.dialogs.shown[1].replace, "x");
    EXPECT_EQ(fakes.dialogs.shown[3].find, "b");  // after Replace All: the same texts
    EXPECT_EQ(fakes.dialogs.shown[3].replace, "yy");
    EXPECT_EQ(text.text(), "a yy x yy");
    EXPECT_EQ(state.find, "b");
    EXPECT_EQ(state.replace, "yy");
    EXPECT_TRUE(state.searchDown);
    EXPECT_EQ(fakes.beeps.beeps, 0);
}

TEST(ReplaceCommand, UnknownResultReopensTheDialog)
{
    test::SearchServices fakes;
    TextBuffer text("abc");
    SearchState state;
    fakes.dialogs.then(press(4711, {"b", "x", true, false}));
    onEditReplace(text, fakes.services, state);
    EXPECT_EQ(fakes.dialogs.replaceRuns, 2);
    EXPECT_EQ(state.find, "");
    EXPECT_EQ(text.text(), "abc");
}

struct ReplaceSelCase {
    const char* name;
    const char* text;
    Selection sel;
    const char* what;
    bool forward;
    bool matchCase;
    const char* replacement;
    const char* expectedText;
    Selection expectedSel;
    int beeps;
};

void PrintTo(const ReplaceSelCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplaceSelectionTest : public ::testing::TestWithParam<ReplaceSelCase> {};

TEST_P(ReplaceSelectionTest, ReplacesASelectedOccurrenceAndSelectsTheNext)
{
    const ReplaceSelCase& c = GetParam();
    test::SearchServices fakes;
    TextBuffer text(c.text);
    text.setSel(c.sel.start, c.sel.end);
    replaceSelection(text, fakes.services, c.what, c.forward, c.matchCase, c.replacement);
    EXPECT_EQ(text.text(), c.expectedText);
    EXPECT_EQ(text.getSel(), c.expectedSel);
    EXPECT_EQ(fakes.beeps.beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceSelectionTest, ::testing::Values(
    ReplaceSelCase{"SelectedOccurrence", "a-a-a", {0, 1}, "a", true, true, "bb", "bb-a-a", {3, 4}, 0},
    ReplaceSelCase{"OtherCaseWithoutMatchCase", "A-a", {0, 1}, "a", true, false, "b", "b-a", {2, 3}, 0},
    ReplaceSelCase{"OtherCaseWithMatchCaseOnlySelects", "A-a", {0, 1}, "a", true, true, "b", "A-a", {2, 3}, 0},
    ReplaceSelCase{"NoSelectionOnlySelects", "x a", {0, 0}, "a", true, true, "b", "x a", {2, 3}, 0},
    ReplaceSelCase{"UpNeverSearchesTheNewText", "a-a", {2, 3}, "a", false, true, "aa", "a-aa", {0, 1}, 0},
    ReplaceSelCase{"LastOneReplacedNoneLeft", "a", {0, 1}, "a", true, true, "b", "b", {1, 1}, 1},
    ReplaceSelCase{"NoneAtAll", "xyz", {1, 2}, "a", true, true, "b", "xyz", {1, 2}, 1}),
    kez::test::CaseName());

struct ReplaceAllCase {
    const char* name;
    const char* text;
    const char* what;
    const char* replacement;
    bool matchCase;
    const char* expectedText;
    int count;
};

void PrintTo(const ReplaceAllCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceAllCase> {};

TEST_P(ReplaceAllTest, GoesOnceThroughTheText)
{
    const ReplaceAllCase& c = GetParam();
    test::SearchServices fakes;
    TextBuffer text(c.text);
    text.setSel(1, 1);
    EXPECT_EQ(replaceAll(text, fakes.services, c.what, c.replacement, c.matchCase), c.count);
    EXPECT_EQ(text.text(), c.expectedText);
    EXPECT_EQ(fakes.beeps.beeps, c.count == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceAllTest, ::testing::Values(
    // A replacement holding the search text ends after one pass.
    ReplaceAllCase{"ReplacementContainsSearchText", "a-a-a", "a", "aa", true, "aa-aa-aa", 3},
    ReplaceAllCase{"ReplacementIsSearchTextTwice", "aa", "a", "aa", true, "aaaa", 2},
    ReplaceAllCase{"OverlappingOccurrencesLeftToRight", "aaa", "aa", "b", true, "ba", 1},
    ReplaceAllCase{"WithoutCase", "Ab ab AB", "ab", "x", false, "x x x", 3},
    ReplaceAllCase{"WithCase", "Ab ab AB", "ab", "x", true, "Ab x AB", 1},
    ReplaceAllCase{"Shorter", "(insert) (insert)", "insert", "i", true, "(i) (i)", 2},
    ReplaceAllCase{"LineBreaks", "a\r\nb\r\n", "\r\n", ";\r\n", true, "a;\r\nb;\r\n", 2},
    ReplaceAllCase{"NoneFound", "xyz", "a", "b", true, "xyz", 0}),
    kez::test::CaseName());

TEST(ReplaceAll, CaretAfterTheLastReplacementOrSelectionKept)
{
    test::SearchServices fakes;
    TextBuffer text("a-a-a-");
    replaceAll(text, fakes.services, "a", "bbb", true);
    EXPECT_EQ(text.text(), "bbb-bbb-bbb-");
    EXPECT_EQ(text.getSel(), (Selection{11, 11}));

    text.setSel(2, 5);
    replaceAll(text, fakes.services, "zz", "y", true);
    EXPECT_EQ(text.getSel(), (Selection{2, 5}));
    EXPECT_EQ(fakes.beeps.beeps, 1);
}

}  // namespace
}  // namespace kez
