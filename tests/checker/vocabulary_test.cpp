// The word lists and their lookups.

#include "checker/vocabulary.h"
#include "checker/word_trie.h"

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
    // The first and the last function of every category, by name.
    using kez::CallRule;
    struct Case {
        const char* name;
        CallRule rule;
        std::string_view message;
    };
    const std::string_view declaration = "Missing space after (%s) variable declaration";
    const std::string_view relational = "Missing space after (%s) relational function";
    const std::string_view assignment = "Missing space after (%s) assignment function";
    const std::string_view maths = "Missing space after (%s) maths function";
    const std::string_view boolean = "Missing space after (%s) boolean function";
    const std::string_view time = "Missing space after (%s) musical time function";
    const std::string_view input = "Missing space after (%s) input function";
    const std::string_view output = "Missing space after (%s) output function";
    const std::string_view control = "Missing space after (%s) control flow function";
    const std::string_view file = "Missing space after (%s) file menu function";
    const std::string_view edit = "Missing space after (%s) edit and process menu function";
    const std::string_view go = "Missing space after (%s) goto menu function";
    const std::string_view track = "Missing space after (%s) track menu function";
    const std::string_view settings = "Missing space after (%s) settings menu function";
    const std::string_view special = "Missing space after (%s) special function";
    const Case cases[] = {
        {"int", CallRule::Declaration, declaration},
        {"string", CallRule::Declaration, declaration},
        {"undef", CallRule::Undefine, "Missing space after (%s) variable function"},
        {"forEachEvent", CallRule::BlockOpening, "Missing space after (%s) event processing function"},
        {"<=", CallRule::MissingSpace, relational},
        {"!=", CallRule::MissingSpace, relational},
        {"=", CallRule::Assignment, assignment},
        {"%=", CallRule::Assignment, assignment},
        {"++", CallRule::MissingSpace, maths},
        {"random", CallRule::MissingSpace, maths},
        {"&&", CallRule::MissingSpace, boolean},
        {"||", CallRule::MissingSpace, boolean},
        {"index", CallRule::None, {}},
        {"delete", CallRule::None, {}},
        {"insert", CallRule::MissingSpace, "Missing space after (%s) buffer function"},
        {"meas", CallRule::MissingSpace, time},
        {"makeTime", CallRule::MissingSpace, time},
        {"getInt", CallRule::Input, input},
        {"getTime", CallRule::Input, input},
        {"message", CallRule::MissingSpace, output},
        {"format", CallRule::MissingSpace, output},
        {"do", CallRule::BlockOpening, control},
        {"if", CallRule::MissingSpace, control},
        {"switch", CallRule::MissingSpace, control},
        {"FileNew", CallRule::MissingSpace, file},
        {"FileExtract", CallRule::MissingSpace, file},
        {"EditCut40", CallRule::MissingSpace, edit},
        {"SetFilterRange", CallRule::MissingSpace, edit},
        {"GotoSearchNext", CallRule::MissingSpace, go},
        {"GotoSearch", CallRule::MissingSpace, go},
        {"TrackName", CallRule::MissingSpace, track},
        {"TrackSelect", CallRule::MissingSpace, track},
        {"SettingsMetronome", CallRule::MissingSpace, settings},
        {"SettingsChannelTable", CallRule::MissingSpace, settings},
        {"include", CallRule::MissingSpace, special},
        {"delay", CallRule::MissingSpace, special},
        {"GetCurrentTrack", CallRule::None, {}},
        {"SetCurrentTrack", CallRule::MissingSpace, special},
    };
    const Vocabulary v;
    for (const Case& c : cases) {
        const auto match = v.matchFunction(std::string(c.name) + " ", 0);
        ASSERT_TRUE(match) << c.name;
        const kez::FunctionCategory& category = kez::functionCategory(match.index);
        EXPECT_EQ(category.rule, c.rule) << c.name;
        EXPECT_EQ(category.missingSpaceMessage, c.message) << c.name;
    }
}

TEST(ReservedList, EveryWordMatchesItsOwnIndex)
{
    Vocabulary v;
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

namespace {

// The reserved word list as the language defines it: a plain list, searched
// entry by entry. Each entry keeps the index it was given, which is what
// Vocabulary reports (the list's order without renumbering).
class ListModel {
public:
    ListModel()
    {
        for (int i = 0; i < kez::kFixedReservedCount; ++i)
            m_entries.push_back({std::string(kez::kReservedWords[static_cast<std::size_t>(i)]), i});
    }

    void declare(const std::string& name)
    {
        m_entries.push_back({name, m_next});
        m_entries.push_back({"-" + name, m_next + 1});
        m_next += 2;
    }

    // The longest entry at pos, the lowest among equals: {index, length}.
    std::pair<long long, std::size_t> longest(const std::string& text, std::size_t pos) const
    {
        long long best = -1;
        std::size_t bestLength = 0;
        for (const auto& [word, index] : m_entries) {
            if (pos >= text.size() || text.compare(pos, word.size(), word) != 0)
                continue;
            if (word.size() > bestLength) {
                best = index;
                bestLength = word.size();
            }
        }
        return {best, bestLength};
    }

    // Removes the pair the entry of that index belongs to.
    void undeclare(long long index)
    {
        const long long plain = (index - kez::kFixedReservedCount) % 2 == 0 ? index : index - 1;
        std::erase_if(m_entries, [&](const auto& e) { return e.second == plain || e.second == plain + 1; });
    }

private:
    std::vector<std::pair<std::string, long long>> m_entries;  // in list order
    long long m_next = kez::kFixedReservedCount;
};

bool endsAtDelimiter(const std::string& text, std::size_t end)
{
    return end >= text.size() || std::string_view(" \t()\"").find(text[end]) != std::string_view::npos;
}

// Random texts and declarations from pieces; names hold tabs and "(" only
// with withDelimiters (those take the lookups down another path).
void compareWithPlainList(bool withDelimiters)
{
    // Few pieces, so that names collide with each other and with fixed
    // words, nest, run into each other and begin with "-"; tabs and "(" may
    // belong to names.
    std::vector<std::string> pieces = {"NOTE", "N", "Now", "x", "y", "-", "-", " ", ")", "1", ".", "Note.Vel"};
    if (withDelimiters) {
        pieces.push_back("\t");
        pieces.push_back("(");
    }
    std::uint64_t seed = withDelimiters ? 777 : 12345;
    const auto next = [&](std::uint64_t n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return (seed >> 33) % n;
    };
    const auto randomWord = [&](std::size_t maxLength) {
        std::string w;
        const std::size_t length = 1 + next(maxLength);
        for (std::size_t i = 0; i < length; ++i)
            w += pieces[next(pieces.size())];
        return w;
    };

    Vocabulary v;
    ListModel model;
    for (int step = 0; step < 6000; ++step) {
        const std::string text = randomWord(5) + " " + randomWord(3);
        const std::size_t pos = next(text.size());
        const auto [index, length] = model.longest(text, pos);
        const auto known = v.matchKnownWord(text, pos);
        ASSERT_EQ(known.index, index) << "step " << step << " text '" << text << "' at " << pos;
        ASSERT_EQ(known.length, length) << "step " << step;
        const auto delimited = v.matchDelimitedWord(text, pos);
        const bool alone = index >= 0 && endsAtDelimiter(text, pos + length);
        ASSERT_EQ(delimited.index, alone ? index : -1) << "step " << step << " text '" << text << "'";

        const std::string word = randomWord(3);
        if (word.find_first_of(" )\"") != std::string::npos)
            continue;  // a declared name never holds these
        if (next(3) != 0) {
            v.declare(word);
            model.declare(word);
        } else {
            const auto match = v.matchKnownWord(word, 0);
            if (match && match.index >= kez::kFixedReservedCount && match.length == word.size()) {
                v.undeclare(match, word);
                model.undeclare(match.index);
            }
        }
    }
}

TEST(ReservedList, AgreesWithThePlainList)
{
    compareWithPlainList(false);
}

TEST(ReservedList, AgreesWithThePlainListWhenNamesHoldDelimiters)
{
    compareWithPlainList(true);
}

}  // namespace
