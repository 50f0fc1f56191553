// Positions both ways in UTF-8, UTF-16 and code points over text with
// characters outside ASCII and outside the code page, and the line index
// kept right through edits.

#include "lsp/document.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kez::lsp::Document;
using kez::lsp::Position;
using kez::lsp::PositionEncoding;

// "é" is one byte of the code page, "€" one too (0x80), "☺" none, "😀" none
// and two UTF-16 units.
const std::string kText = "(int caf\xC3\xA9)\r\n(message \"\xE2\x82\xAC \xE2\x98\xBA \xF0\x9F\x98\x80\" x)\r\n";

TEST(Document, BytesAndForeignCharacters)
{
    const Document d(kText, PositionEncoding::Utf16);
    EXPECT_EQ(d.bytes(), "(int caf\xE9)\r\n(message \"\x80 ? ?\" x)\r\n");
    ASSERT_EQ(d.foreign().size(), 2u);
    EXPECT_EQ(d.foreign()[0].character, U'\u263A');
    EXPECT_EQ(d.foreign()[1].character, U'\U0001F600');
    EXPECT_EQ(d.utf8(), kText);
    EXPECT_EQ(d.lineCount(), 3);
}

TEST(Document, ColumnsInEachEncoding)
{
    // The "x" on line 1, after the three characters beyond ASCII.
    const std::size_t x = std::string("(int caf\xE9)\r\n(message \"\x80 ? ?\" ").size();
    const struct {
        PositionEncoding encoding;
        long long column;
    } cases[] = {
        {PositionEncoding::Utf8, 24},   // € and ☺ three bytes, 😀 four
        {PositionEncoding::Utf16, 18},  // 😀 is two units
        {PositionEncoding::Utf32, 17},
    };
    for (const auto& c : cases) {
        const Document d(kText, c.encoding);
        EXPECT_EQ(d.positionOf(x), (Position{1, c.column}));
        EXPECT_EQ(d.offsetOf({1, c.column}), x);
        // Every offset survives the round trip.
        for (std::size_t i = 0; i <= d.bytes().size(); ++i)
            EXPECT_EQ(d.offsetOf(d.positionOf(i)), i == 11 || i == 32 ? i - 1 : i) << i;  // between CR and LF
    }
    for (const auto& c : cases) {
        // The cursor gives what the search gives, forwards, backwards and across lines.
        const Document d(kText, c.encoding);
        Document::Cursor cursor;
        for (const std::size_t i : {0u, 3u, 9u, 8u, 12u, 29u, 30u, 31u, 33u, 2u, 33u})
            EXPECT_EQ(d.positionOf(i, cursor), d.positionOf(i)) << i;
    }
    const Document utf16(kText, PositionEncoding::Utf16);
    EXPECT_EQ(utf16.positionOf(10), (Position{0, 10}));  // at the CR
    EXPECT_EQ(utf16.offsetOf({0, 99}), 10u);              // past the line's end: its end
    EXPECT_EQ(utf16.offsetOf({9, 0}), utf16.bytes().size());
    // Inside the surrogate pair of 😀: the character's start.
    const std::size_t emoji = std::string("(int caf\xE9)\r\n(message \"\x80 ? ").size();
    EXPECT_EQ(utf16.offsetOf({1, 15}), emoji);
}

TEST(Document, LatinOneControlsStandForTheirBytes)
{
    // A client that read the script as Latin-1 sends U+0080 for the byte
    // 0x80; it comes back as the byte, and as U+0080 again.
    const Document d("a\xC2\x80" "b\xC2\x81", PositionEncoding::Utf8);
    EXPECT_EQ(d.bytes(), "a\x80" "b\x81");
    EXPECT_EQ(d.utf8(), "a\xC2\x80" "b\xC2\x81");
    EXPECT_EQ(d.positionOf(2), (Position{0, 3}));
    EXPECT_EQ(d.foreign().size(), 1u);  // 0x81 is U+0081 anyway
}

TEST(Document, LinesEndAtLfCrLfAndLoneCr)
{
    const Document d("a\nb\r\nc\rd\r", PositionEncoding::Utf16);
    EXPECT_EQ(d.lineCount(), 5);
    EXPECT_EQ(d.positionOf(5), (Position{2, 0}));
    EXPECT_EQ(d.positionOf(6), (Position{2, 1}));
    EXPECT_EQ(d.positionOf(7), (Position{3, 0}));
    EXPECT_EQ(d.positionOf(9), (Position{4, 0}));
}

TEST(Document, EditsKeepLinesAndForeignCharactersAsARebuiltDocumentHasThem)
{
    const char* const pieces[] = {"\r\n", "\r", "\n", "x", "\xE2\x98\xBA", "\xC3\xA9", "ab\r\ncd", ""};
    std::mt19937 random(7);
    for (const PositionEncoding encoding : {PositionEncoding::Utf8, PositionEncoding::Utf16}) {
        Document d(kText, encoding);
        for (int step = 0; step < 400; ++step) {
            const std::size_t size = d.bytes().size();
            const std::size_t a = random() % (size + 1);
            const std::size_t b = std::min(size, a + random() % 4);
            const char* piece = pieces[random() % std::size(pieces)];
            d.replace(a, b, piece);
            const Document rebuilt(d.utf8(), encoding);
            ASSERT_EQ(d.bytes(), rebuilt.bytes());
            ASSERT_EQ(d.lineCount(), rebuilt.lineCount()) << step;
            for (std::size_t i = 0; i <= d.bytes().size(); ++i)
                ASSERT_EQ(d.positionOf(i), rebuilt.positionOf(i)) << step << " " << i;
        }
    }
}

TEST(Document, IllFormedUtf8IsOneForeignCharacterPerByte)
{
    const Document d("a\xFF\xC3(", PositionEncoding::Utf16);
    EXPECT_EQ(d.bytes(), "a?" "?(");
    EXPECT_EQ(d.foreign().size(), 2u);
}

}  // namespace
