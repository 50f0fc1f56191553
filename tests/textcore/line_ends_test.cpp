// The one pass over a script's bytes that counts its CR LF line breaks and
// finds LFs alone, against a byte-by-byte reference: at every offset within
// and across the scan's blocks, and past the point where its byte counters
// are summed. This file is built twice, once with the 16-byte scan and once
// with the word-wide one.

#include "textcore/line_ends.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kez::LineEndScan;
using kez::scanLineEnds;

LineEndScan byteByByte(const std::string& s, bool afterCR)
{
    LineEndScan scan;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\n')
            continue;
        if (i == 0 ? afterCR : s[i - 1] == '\r')
            ++scan.breaks;
        else
            scan.bareLineFeed = true;
    }
    return scan;
}

void expectScan(const std::string& s, bool afterCR, std::size_t breaks, bool bare)
{
    const LineEndScan scan = scanLineEnds(s, afterCR);
    EXPECT_EQ(scan.breaks, breaks);
    EXPECT_EQ(scan.bareLineFeed, bare);
}

TEST(LineEndScan, CountsBreaksAndFindsLineFeedsAlone)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool afterCR;
        std::size_t breaks;
        bool bare;
    };
    const std::string filler(40, 'x');
    const Case cases[] = {
        {"empty", "", false, 0, false},
        {"empty after a CR", "", true, 0, false},
        {"CR LF only", "(a)\r\n(b)\r\n\r\n", false, 3, false},
        {"LF alone at the start", "\n(a)\r\n", false, 1, true},
        {"LF at the start after a CR", "\n(a)\r\n", true, 2, false},
        {"LF alone in the middle", "(a)\r\n(b)\n(c)\r\n", false, 2, true},
        {"LF alone at the end", "(a)\r\n(b)\n", false, 1, true},
        {"a lone CR is a byte of its line", "(a)\r(b)\r", false, 0, false},
        {"CR CR LF", "\r\r\n", false, 1, false},
        {"LF CR", "\n\r", false, 0, true},
        {"LF LF after CR", "\r\n\n", false, 1, true},
        {"one LF", "\n", false, 0, true},
        {"one CR", "\r", false, 0, false},
        {"a long text without LF alone", filler + "\r\n" + filler + "\r\n" + filler, false, 2, false},
        {"a long text with LF alone at its end", filler + "\r\n" + filler + "\r\n" + filler + "\n", false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectScan(c.bytes, c.afterCR, c.breaks, c.bare);
        if (!c.afterCR) {
            EXPECT_EQ(kez::hasBareLineFeeds(c.bytes), c.bare);
        }
    }
}

TEST(LineEndScan, EveryOffsetWithinAndAcrossBlocks)
{
    // A CR LF pair, an LF alone and a CR alone at every offset of a text
    // longer than a few blocks, so that each falls at each place of a block
    // and on its edges.
    for (std::size_t length : {1u, 2u, 15u, 16u, 17u, 31u, 32u, 33u, 100u}) {
        for (std::size_t at = 0; at < length; ++at) {
            SCOPED_TRACE(::testing::Message() << "length " << length << " at " << at);
            std::string text(length, 'x');
            text[at] = '\n';
            expectScan(text, false, 0, true);
            expectScan(text, true, at == 0 ? 1 : 0, at != 0);
            if (at > 0) {
                text[at - 1] = '\r';
                expectScan(text, false, 1, false);
            }
            text[at] = '\r';
            expectScan(text, false, 0, false);
        }
    }
}

TEST(LineEndScan, LongRunsOfBreaksAreCountedWhole)
{
    // Many breaks in a row fill the scan's byte-wide counters; they are summed
    // before they overflow.
    std::string breaks;
    for (int i = 0; i < 20000; ++i)
        breaks += "\r\n";
    expectScan(breaks, false, 20000, false);
    expectScan("x" + breaks, false, 20000, false);
    expectScan(breaks + "\n", false, 20000, true);
    std::string lineFeeds(70000, '\n');
    expectScan(lineFeeds, true, 1, true);
}

TEST(LineEndScan, MatchesTheByteByByteReference)
{
    std::mt19937 rng(14);
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<std::size_t> length(0, 300);
    for (int round = 0; round < 3000; ++round) {
        std::string s(length(rng), 'a');
        for (char& c : s) {
            const int p = pick(rng);
            c = p < 3 ? '\r' : p < 5 ? '\n' : p == 5 ? '\0' : p == 6 ? '\xFF' : 'a';
        }
        // Mostly texts without an LF alone, which a stray bit would spoil.
        if (round % 2 == 0)
            s = kez::withCrLfLineEnds(s);
        const bool afterCR = round % 3 == 0;
        SCOPED_TRACE(::testing::Message() << "round " << round);
        const LineEndScan expected = byteByByte(s, afterCR);
        expectScan(s, afterCR, expected.breaks, expected.bareLineFeed);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(LineEnds, ConversionPutsACrBeforeEveryLineFeedAlone)
{
    const struct {
        const char* bytes;
        const char* converted;
    } cases[] = {
        {"", ""},
        {"one line", "one line"},
        {"\n", "\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"a\nb\r\nc\n", "a\r\nb\r\nc\r\n"},
        {"a\r\nb", "a\r\nb"},      // already CR LF: exactly one CR per break
        {"a\r\n\nb", "a\r\n\r\nb"},
        {"a\rb", "a\rb"},          // a lone CR is left alone
        {"a\r\r\nb", "a\r\r\nb"},
        {"\r\n\n\r", "\r\n\r\n\r"},
        {"x\n\r\ny\n", "x\r\n\r\ny\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kez::withCrLfLineEnds(c.bytes), c.converted) << c.bytes;
        EXPECT_FALSE(kez::hasBareLineFeeds(kez::withCrLfLineEnds(c.bytes)));
    }
}

}  // namespace
