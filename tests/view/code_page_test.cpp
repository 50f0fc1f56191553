// The byte picture of code_page.h, and the control's load/save round trip.

#include "tests/support/standalone_view.h"
#include "view/code_page.h"
#include "view/edit_control.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

using namespace kez;

// Random bytes of every value, heavy in CR and LF so that pairs, lone CRs,
// lone LFs and runs like CR CR LF and LF CR all occur.
std::string randomBytes(std::mt19937& rng, std::size_t maxLength)
{
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string s(length(rng), '\0');
    for (char& c : s) {
        const int k = kind(rng);
        c = static_cast<char>(k < 2 ? '\r' : k < 4 ? '\n' : k < 5 ? '\t' : byte(rng));
    }
    return s;
}

TEST(CodePage, EveryByteHasItsOwnVisibleCharacter)
{
    std::set<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
        const QChar c = codepage::displayChar(static_cast<unsigned char>(b));
        EXPECT_EQ(codepage::byteFor(c), b) << "byte " << b;
        EXPECT_TRUE(seen.insert(c.unicode()).second) << "byte " << b << " shares its character";
        if (b != '\t') {
            EXPECT_TRUE(c.isPrint()) << "byte " << b;
            // Characters Qt's text paths change or split into blocks.
            EXPECT_NE(c, QChar(0x00A0));
            EXPECT_NE(c, QChar::LineSeparator);
            EXPECT_NE(c, QChar::ParagraphSeparator);
            EXPECT_NE(c, QChar(u'\r'));
            EXPECT_NE(c, QChar(u'\n'));
        }
    }
}

TEST(CodePage, TextOutsideTheCodePageBecomesQuestionMarks)
{
    struct Case {
        QString in;
        std::string bytes;
    } cases[] = {
        {QStringLiteral("plain"), "plain"},
        {QString::fromUtf8("\u20AC \u0161 \u00FF \u00E9"), "\x80 \x9A \xFF \xE9"},
        {QString::fromUtf8("\u0101\u4E2D\U0001F600"), "???\?"},  // the emoji is two UTF-16 units
        {QString::fromUtf8("a\u00A0b"), "a\xA0" "b"},
        {QStringLiteral("a\nb\r\nc\rd"), "a\r\nb\r\nc\rd"},
        {QString(QChar(1)) + QChar(0x2401), "\x01\x01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codepage::fromUnicode(c.in), c.bytes) << c.in.toStdString();
}

TEST(CodePage, TypedTextIsWhatWillBeSaved)
{
    // Typed text, plain forms and pictures alike, becomes the bytes saved.
    const QString typed = QString::fromUtf8("x\u00A0\u0101\u20AC") + QChar(0x2423) + QChar(0x2401);
    EXPECT_EQ(codepage::fromUnicode(typed), "x\xA0?\x80\xA0\x01");
}

TEST(CodePage, RandomBytesRoundTripThroughThePicture)
{
    std::mt19937 rng(1234);
    for (int i = 0; i < 2000; ++i) {
        const std::string bytes = randomBytes(rng, 300);
        ASSERT_EQ(codepage::fromDisplay(codepage::toDisplay(bytes)), bytes) << "case " << i;
    }
}

TEST(EditControlFile, RandomBytesLoadAndSaveByteExact)
{
    test::StandaloneControl control;
    std::mt19937 rng(99);
    for (int i = 0; i < 500; ++i) {
        const std::string bytes = randomBytes(rng, 400);
        control.setBytes(bytes);
        ASSERT_EQ(control.bytes(), bytes) << "case " << i;
        ASSERT_EQ(control.textLength(), static_cast<int>(bytes.size()));
        ASSERT_FALSE(control.isModified());
    }
}

TEST(EditControlFile, FileShapesKeepTheirBytes)
{
    const std::string cases[] = {
        "",
        "\r\n",
        "(insert 0 1 NOTE 60 100 96 )",  // no final line break
        "a\r\nb\r\n",
        "\xEF\xBB\xBFwith a byte-order mark\r\n",
        std::string("nul\0inside\r\r\n\n\r", 15),
        "\x81\x8D\x8F\x90\x9D\xA0\x7F",
    };
    test::StandaloneControl control;
    for (const std::string& bytes : cases) {
        control.setBytes(bytes);
        EXPECT_EQ(control.bytes(), bytes);
    }
}

}  // namespace
