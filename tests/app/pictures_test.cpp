// The pictures the build bakes into the program are the ones the drawing
// code draws, and the sizes it did not bake are drawn when asked for.

#include "app/program_style.h"
#include "resources/baked_pictures.h"
#include "resources/pictures.h"
#include "resources/toolbar_buttons.h"

#include <QPixmap>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace kez;

namespace {

QImage argb(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A pixel a dark ground would swallow: gray and dark.
bool darkGray(QRgb p)
{
    const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
    const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
    return qAlpha(p) != 0 && hi < 0x80 && hi - lo < 0x20;
}

TEST(PicturesTest, OnADarkGroundTheButtonsOutlinesAreLightAndTheirColoursStay)
{
    int outline = 0;
    for (const int id : kToolbarButtons) {
        if (id == 0)
            continue;
        SCOPED_TRACE(id);
        const QImage light = commandIcon(id).pixmap(16, 15).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage dark = commandIcon(id, true).pixmap(16, 15).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(light.size(), dark.size());
        for (int y = 0; y < light.height(); ++y) {
            for (int x = 0; x < light.width(); ++x) {
                const QRgb l = light.pixel(x, y);
                const QRgb d = dark.pixel(x, y);
                EXPECT_FALSE(darkGray(d)) << x << "," << y;
                EXPECT_EQ(qAlpha(l), qAlpha(d));
                if (darkGray(l))
                    ++outline;
                else
                    EXPECT_EQ(l, d) << x << "," << y;  // colours and light grays as they were
            }
        }
    }
    EXPECT_GT(outline, 500);  // the buttons' strokes were there to lift
}

TEST(PicturesTest, IconsAreTheDrawingsAtBakedAndOtherSizes)
{
    // Every size the icons offer, and one they do not.
    std::vector<int> sizes(std::begin(kIconSizes), std::end(kIconSizes));
    sizes.push_back(20);
    for (int size : sizes) {
        EXPECT_EQ(argb(programIcon().pixmap(size, size)), drawProgramIcon(size)) << size;
        EXPECT_EQ(argb(documentIcon().pixmap(size, size)), drawDocumentIcon(size)) << size;
    }
}

TEST(PicturesTest, TitleGlyphsAreTheDrawingsInTheColourAskedFor)
{
    const QImage drawn = drawTitleGlyphs();
    ASSERT_EQ(drawn.size(), QSize(kTitleGlyphSize * kTitleGlyphCount, kTitleGlyphSize));
    for (int i = 0; i < kTitleGlyphCount; ++i) {
        const QImage expected = drawn.copy(i * kTitleGlyphSize, 0, kTitleGlyphSize, kTitleGlyphSize);
        // Each glyph has strokes of its own.
        QImage empty(expected.size(), expected.format());
        empty.fill(Qt::transparent);
        EXPECT_NE(expected, empty) << i;
        EXPECT_EQ(argb(titleGlyphIcon(TitleGlyph(i), Qt::black).pixmap(kTitleGlyphSize)), expected) << i;

        // In another colour: the same coverage, the colour's own hue.
        const QColor red(200, 10, 40);
        const QImage shown = argb(titleGlyphIcon(TitleGlyph(i), red).pixmap(kTitleGlyphSize));
        for (int y = 0; y < kTitleGlyphSize; ++y) {
            for (int x = 0; x < kTitleGlyphSize; ++x) {
                const QRgb px = qUnpremultiply(shown.pixel(x, y));
                const int alpha = qAlpha(expected.pixel(x, y));
                ASSERT_EQ(qAlpha(px), alpha) << i << " " << x << "," << y;
                if (alpha > 64) {
                    EXPECT_NEAR(qRed(px), red.red(), 4);
                    EXPECT_NEAR(qGreen(px), red.green(), 4);
                    EXPECT_NEAR(qBlue(px), red.blue(), 4);
                }
            }
        }
    }
}

TEST(PicturesTest, ProgramStyleShowsTheGlyphsForItsStandardPictures)
{
    ProgramStyle style;
    const QImage drawn = drawTitleGlyphs();
    const std::pair<QStyle::StandardPixmap, TitleGlyph> cases[] = {
        {QStyle::SP_ToolBarHorizontalExtensionButton, TitleGlyph::ChevronsRight},
        {QStyle::SP_ToolBarVerticalExtensionButton, TitleGlyph::ChevronsDown},
        {QStyle::SP_TitleBarMinButton, TitleGlyph::Minimize},
        {QStyle::SP_TitleBarMaxButton, TitleGlyph::Maximize},
        {QStyle::SP_TitleBarNormalButton, TitleGlyph::Restore},
        {QStyle::SP_TitleBarCloseButton, TitleGlyph::Close},
    };
    for (const auto& [standard, glyph] : cases) {
        const QImage expected =
            drawn.copy(int(glyph) * kTitleGlyphSize, 0, kTitleGlyphSize, kTitleGlyphSize);
        EXPECT_EQ(argb(style.standardIcon(standard).pixmap(kTitleGlyphSize)), expected) << standard;
    }
    EXPECT_EQ(argb(style.standardIcon(QStyle::SP_TitleBarMenuButton).pixmap(16)), drawProgramIcon(16));
}

}  // namespace
