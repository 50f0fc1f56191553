// The word lists and their lookups.

#include "vocabulary.h"
#include "word_trie.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using kez::Vocabulary;

TEST(FunctionList, EveryNameMatchesItsOwnIndex)
{
    const Vocabulary v;
    ASSERT_EQ(kez::kFunctionNames.size(), 107u);
    for (int i = 0; i < kez::kFunctionCount; ++i) {
        const std::string name(kez::kFunctionNames[static_cast<std::size_t>(i)]);
        const auto m = v.matchFunction(name + " x)", 0);
        EXPECT_EQ(m.index, i) << name;
        EXPECT_EQ(m.length, name.size()) << name;
    }
}

TEST(FunctionList, LongestNameWins)
{
    const Vocabulary v;
    const std::vector<std::pair<std::string, int>> cases = {
        {"FileSaveAs <filename> )", 50}, {"FileSave )", 49},
        {"EditPasteToTrack ", 56}, {"EditPaste40 ", 57}, {"EditPaste ", 58},
        {"GotoSearchNext ", 80}, {"GotoSearch ", 81}, {"EditCut40 ", 52}, {"EditCut ", 53},
        {"EditCut40x", 52}, {"<= ", 7}, {"< ", 9}, {"== ", 11}, {"= ", 13}, {"+= ", 14}, {"++ ", 19},
        {"+ ", 21}, {"-= ", 15}, {"-- ", 20}, {"- ", 22}, {"|| ", 28}, {"TrackKey+ ", 85},
        {"SetCurrentTrack ", 106}, {"integer", 0},
    };
    for (const auto& [text, index] : cases)
        EXPECT_EQ(v.matchFunction(text, 0).index, index) << text;
}

TEST(FunctionList, NoMatch)
{
    const Vocabulary v;
    for (const char* text : {"Int", "INT", "filenew", "EditQuantize40", "EditQuantize", "EditGrooveQuantize40",
                             "EditGrooveQuantize", "TrackLoop", "", "x"})
        EXPECT_FALSE(v.matchFunction(text, 0)) << text;
    EXPECT_FALSE(v.matchFunction("int", 3));  // at the end of the text
}

TEST(FunctionList, Categories)
{
    // The first and last index of every category.
    const std::vector<std::pair<int, int>> ranges = {
        {0, 4}, {5, 5}, {6, 6}, {7, 12}, {13, 18}, {19, 26}, {27, 28}, {29, 30}, {31, 31}, {32, 35}, {36, 38},
        {39, 41}, {42, 42}, {43, 45}, {46, 51}, {52, 79}, {80, 81}, {82, 94}, {95, 100}, {101, 104}, {105, 105},
        {106, 106}};
    for (int category = 0; category < 22; ++category) {
        EXPECT_EQ(kez::functionCategory(ranges[static_cast<std::size_t>(category)].first), category);
        EXPECT_EQ(kez::functionCategory(ranges[static_cast<std::size_t>(category)].second), category);
    }
}

TEST(ReservedList, EveryWordMatchesItsOwnIndex)
{
    const Vocabulary v;
    ASSERT_EQ(kez::kReservedWords.size(), 37u);
    for (int i = 0; i < kez::kFixedReservedCount; ++i) {
        const std::string word(kez::kReservedWords[static_cast<std::size_t>(i)]);
        EXPECT_EQ(v.matchKnownWord(word + ")", 0).index, i) << word;
    }
}

TEST(ReservedList, Classes)
{
    using kez::WordClass;
    const std::vector<std::pair<long long, WordClass>> cases = {
        {0, WordClass::EventConstant}, {13, WordClass::EventConstant}, {14, WordClass::EventVariable},
        {27, WordClass::EventVariable}, {28, WordClass::MarkerVariable}, {31, WordClass::MarkerVariable},
        {32, WordClass::Placeholder}, {33, WordClass::Constant}, {36, WordClass::Constant},
        {37, WordClass::Declared}, {1000, WordClass::Declared}};
    for (const auto& [index, cls] : cases)
        EXPECT_EQ(kez::wordClass(index), cls) << index;
}

TEST(ReservedList, LongestKnownWord)
{
    Vocabulary v;
    EXPECT_EQ(v.matchKnownWord("SYSXDATA ", 0).index, 9);
    EXPECT_EQ(v.matchKnownWord("SYSX ", 0).index, 8);
    EXPECT_EQ(v.matchKnownWord("NOTEcount", 0).index, 0);
    EXPECT_EQ(v.matchKnownWord("NOTEcount", 0).length, 4u);
    v.declare("NOTEcount");
    EXPECT_EQ(v.matchKnownWord("NOTEcount", 0).index, 37);
    EXPECT_EQ(v.matchKnownWord("-NOTEcount", 0).index, 38);
    EXPECT_FALSE(v.matchKnownWord("note", 0));
}

TEST(ReservedList, DeclareAndUndeclareInPairs)
{
    Vocabulary v;
    v.declare("count");
    v.declare("total");
    EXPECT_EQ(v.matchKnownWord("count", 0).index, 37);
    EXPECT_EQ(v.matchKnownWord("-count", 0).index, 38);
    const auto total = v.matchKnownWord("total", 0);
    const auto minusTotal = v.matchKnownWord("-total", 0);
    EXPECT_EQ(total.index, 39);
    EXPECT_EQ(minusTotal.index, 40);
    v.undeclare(v.matchKnownWord("count", 0), "count");
    EXPECT_FALSE(v.matchKnownWord("count", 0));
    EXPECT_FALSE(v.matchKnownWord("-count", 0));
    // The later pair keeps its place in the list's order.
    EXPECT_EQ(v.matchKnownWord("total", 0).index, total.index);
    EXPECT_EQ(v.matchKnownWord("-total", 0).index, minusTotal.index);
    EXPECT_EQ(v.declaredCount(), 1);
}

TEST(ReservedList, TwinTextsGiveTheLowestIndex)
{
    Vocabulary v;
    v.declare("NOTE");  // a twin of the fixed word
    EXPECT_EQ(v.matchKnownWord("NOTE", 0).index, 0);
    v.declare("-y");   // -y, --y
    v.declare("y");    // y, -y
    EXPECT_EQ(v.matchKnownWord("-y", 0).index, 39);
    // Undefining y takes its own pair; the earlier -y stays.
    v.undeclare(v.matchKnownWord("y", 0), "y");
    EXPECT_EQ(v.matchKnownWord("-y", 0).index, 39);
    EXPECT_FALSE(v.matchKnownWord("y", 0));
    EXPECT_EQ(v.matchKnownWord("--y", 0).index, 40);
}

TEST(WordTrie, SplitsAndPrefixes)
{
    kez::WordTrie t;
    t.insert("abcd", 1);
    t.insert("ab", 2);
    t.insert("abxy", 3);
    t.insert("b", 4);
    EXPECT_EQ(t.longestAt("abcdef", 0).index, 1);
    EXPECT_EQ(t.longestAt("abcdef", 0).length, 4u);
    EXPECT_EQ(t.longestAt("abc", 0).index, 2);
    EXPECT_EQ(t.longestAt("abxy", 0).index, 3);
    EXPECT_EQ(t.longestAt("abx", 0).index, 2);
    EXPECT_EQ(t.longestAt("abcd", 1).index, 4);
    EXPECT_FALSE(t.longestAt("a", 0));
    EXPECT_FALSE(t.longestAt("ab", 2));
    t.remove("ab", 2);
    EXPECT_FALSE(t.longestAt("abc", 0));
    EXPECT_EQ(t.longestAt("abcd", 0).index, 1);
    t.remove("ab", 2);  // not there any more: nothing happens
    t.insert("ab", 5);
    EXPECT_EQ(t.longestAt("ab", 0).index, 5);
}

TEST(WordTrie, ManyWordsAndTwins)
{
    kez::WordTrie t;
    for (int i = 0; i < 20000; ++i)
        t.insert("v" + std::to_string(i), i);
    t.insert("v7", 20000);
    for (int i = 0; i < 20000; i += 997)
        EXPECT_EQ(t.longestAt("v" + std::to_string(i) + " ", 0).index, i);
    t.remove("v7", 7);
    EXPECT_EQ(t.longestAt("v7)", 0).index, 20000);
    t.remove("v7", 20000);
    EXPECT_FALSE(t.longestAt("v7)", 0));
    EXPECT_EQ(t.longestAt("v70", 0).index, 70);
}

}  // namespace
