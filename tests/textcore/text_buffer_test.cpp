// TextBuffer: positions are bytes, only CR LF separates lines.

#include "tests/support/case_name.h"
#include "textcore/text_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kez::Selection;
using kez::TextBuffer;

struct LineCase {
    const char* name;
    std::string text;
    std::vector<int> lineStarts;
};

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, StartsCountAndLengths)
{
    const LineCase& c = GetParam();
    const TextBuffer b(c.text);
    ASSERT_EQ(b.lineCount(), static_cast<int>(c.lineStarts.size()));
    for (int i = 0; i < b.lineCount(); ++i) {
        const int start = c.lineStarts[static_cast<std::size_t>(i)];
        EXPECT_EQ(b.lineIndex(i), start) << i;
        EXPECT_EQ(b.lineFromChar(start), i) << i;
        const int end = i + 1 < b.lineCount() ? c.lineStarts[static_cast<std::size_t>(i) + 1] - 2 : b.textLength();
        EXPECT_EQ(b.lineLength(start), end - start) << i;
    }
    EXPECT_EQ(b.lineIndex(b.lineCount()), -1);
}

INSTANTIATE_TEST_SUITE_P(TextBuffer, Lines, ::testing::Values(
    LineCase{"Empty", "", {0}},
    LineCase{"OneLine", "abc", {0}},
    LineCase{"CrLf", "ab\r\ncd", {0, 4}},
    LineCase{"TrailingCrLf", "ab\r\n", {0, 4}},
    LineCase{"OnlyCrLf", "\r\n\r\n", {0, 2, 4}},
    LineCase{"BareLf", "ab\ncd\n", {0}},
    LineCase{"BareCr", "ab\rcd\r", {0}},
    LineCase{"CrCrLf", "a\r\r\nb", {0, 4}},
    LineCase{"LfCr", "a\n\rb", {0}},
    LineCase{"NulBytes", std::string("a\0\r\n\0", 5), {0, 4}}
), kez::test::CaseName());

TEST(TextBuffer, SelectionRules)
{
    TextBuffer b("line one\r\nline two");
    b.setSel(0, -1);
    EXPECT_EQ(b.getSel(), (Selection{0, 18}));
    EXPECT_EQ(b.selectedText(), "line one\r\nline two");
    b.setSel(12, 3);
    EXPECT_EQ(b.getSel(), (Selection{3, 12}));
    b.setSel(-5, 100);
    EXPECT_EQ(b.getSel(), (Selection{0, 18}));
    b.setSel(12, 12);
    EXPECT_EQ(b.selectedText(), "");
    EXPECT_EQ(b.lineFromChar(-1), 1);
    b.setSel(9, 14);  // from the LF of the break
    EXPECT_EQ(b.lineFromChar(-1), 0);
    EXPECT_EQ(b.selectedText(), "\nline");
}

TEST(TextBuffer, ReplaceSelectionRecountsLines)
{
    TextBuffer b("a\rb");
    EXPECT_EQ(b.lineCount(), 1);
    b.setSel(2, 2);
    b.replaceSel("\n", true);  // pairs with the CR before it
    EXPECT_EQ(b.text(), "a\r\nb");
    EXPECT_EQ(b.getSel(), (Selection{3, 3}));
    EXPECT_EQ(b.lineCount(), 2);
    EXPECT_EQ(b.lineIndex(1), 3);
    b.setSel(1, 2);
    b.replaceSel({}, true);  // the CR goes, the break with it
    EXPECT_EQ(b.text(), "a\nb");
    EXPECT_EQ(b.lineCount(), 1);
    b.setSel(3, 3);
    b.replaceSel("\r\n", false);
    EXPECT_EQ(b.lineCount(), 2);
    EXPECT_EQ(b.lineIndex(1), 5);
    b.setSel(3, 5);
    b.clearSel();
    EXPECT_EQ(b.text(), "a\nb");
    EXPECT_EQ(b.lineCount(), 1);
}

TEST(TextBuffer, FindNextWrapsAndFoldsCase)
{
    TextBuffer b("Note note NOTE");
    b.setSel(0, 0);
    EXPECT_TRUE(b.findNext("note", true, true));
    EXPECT_EQ(b.getSel(), (Selection{5, 9}));
    EXPECT_TRUE(b.findNext("note", true, true));  // wraps round to the same one
    EXPECT_EQ(b.getSel(), (Selection{5, 9}));
    EXPECT_TRUE(b.findNext("note", true, false));
    EXPECT_EQ(b.getSel(), (Selection{10, 14}));
    EXPECT_TRUE(b.findNext("note", false, false));
    EXPECT_EQ(b.getSel(), (Selection{5, 9}));
    EXPECT_FALSE(b.findNext("chord", true, false));
    EXPECT_EQ(b.getSel(), (Selection{5, 9}));
}

}  // namespace
