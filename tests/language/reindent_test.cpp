// Re-indent: a table of small scripts against golden files, idempotence,
// and line ranges.

#include "language/reindent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* const kCases[] = {
    "block", "spaces", "strings", "comments", "unclosed", "below_zero",
    "blank_lines", "closing_first", "bare_lf", "no_final_break",
};

class ReindentGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(ReindentGolden, MatchesGoldenFileAndIsIdempotent)
{
    const std::string base = std::string(KEZ_LANGUAGE_TEST_DATA) + "/reindent/" + GetParam();
    const std::string input = readFile(base + ".in.kez");
    const std::string expected = readFile(base + ".expected.kez");
    const std::string once = kez::reindent(input);
    EXPECT_EQ(once, expected);
    EXPECT_EQ(kez::reindent(once), once);
    EXPECT_TRUE(kez::reindentEdits(expected).empty());

    // Only leading blanks change: without blanks both texts are the same.
    auto withoutBlanks = [](std::string s) {
        std::erase_if(s, [](char c) { return c == ' ' || c == '\t'; });
        return s;
    };
    EXPECT_EQ(withoutBlanks(once), withoutBlanks(input));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReindentGolden, ::testing::ValuesIn(kCases));

TEST(Reindent, LineRangeCountsTheLinesAboveAndTouchesOnlyItsLines)
{
    const std::string text = "(do\r\n(do\r\n(++ n)\r\n)\r\n(++ n)\r\n)\r\n";
    const auto edits = kez::reindentEdits(text, 2, 3);
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].start, 10);  // line 2
    EXPECT_EQ(edits[0].indentTabs, 2);
    EXPECT_EQ(edits[1].indentTabs, 1);
    EXPECT_EQ(kez::applyIndentEdits(text, edits), "(do\r\n(do\r\n\t\t(++ n)\r\n\t)\r\n(++ n)\r\n)\r\n");
}

TEST(Reindent, KeepsEverythingButLeadingBlanks)
{
    // Blanks inside and at the end of lines, bytes of the code page, a lone CR.
    const std::string text = "(do  \r\n  (message \"\xE9t\xE9 \t\")\t \r\n\x80x\ry\r\n)";
    EXPECT_EQ(kez::reindent(text), "(do  \r\n\t(message \"\xE9t\xE9 \t\")\t \r\n\t\x80x\ry\r\n)");
}

}  // namespace
