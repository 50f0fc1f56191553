// The token classes' colours on light and dark palettes: every class reads
// on the ground (contrast 4.5 or more) and no two classes look alike.

#include "view/token_colours.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace kez;

namespace {

QPalette palette(QColor base, QColor text, QColor placeholder)
{
    QPalette p = QApplication::style()->standardPalette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::PlaceholderText, placeholder);
    }
    return p;
}

int difference(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST(TokenColours, ReadableAndDistinctOnLightAndDarkGrounds)
{
    const struct {
        const char* name;
        QPalette palette;
    } cases[] = {
        {"white", palette(Qt::white, Qt::black, QColor(0, 0, 0, 128))},
        {"the style's own", QApplication::style()->standardPalette()},
        {"dark", palette(QColor(0x1e, 0x1e, 0x1e), QColor(0xe0, 0xe0, 0xe0), QColor(0x80, 0x80, 0x80))},
        {"black", palette(Qt::black, Qt::white, QColor(0x40, 0x40, 0x40))},
        {"dark blue", palette(QColor(0x10, 0x18, 0x30), QColor(0xd0, 0xd8, 0xe8), QColor(0x30, 0x38, 0x50))},
        {"cream", palette(QColor(0xfd, 0xf6, 0xe3), QColor(0x58, 0x6e, 0x75), QColor(0x93, 0xa1, 0xa1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto colours = tokenColours(c.palette);
        const QColor base = c.palette.color(QPalette::Base);
        for (int i = 0; i < kTokenClassCount; ++i) {
            EXPECT_GE(contrastRatio(colours[i], base), 4.5) << "class " << i << " " << colours[i].name().toStdString();
            for (int j = 0; j < i; ++j)
                EXPECT_GE(difference(colours[i], colours[j]), 24)
                    << "classes " << j << " and " << i << ": " << colours[j].name().toStdString() << " "
                    << colours[i].name().toStdString();
        }
        EXPECT_EQ(colours[static_cast<int>(TokenClass::Unknown)], c.palette.color(QPalette::Text));
    }
}

TEST(TokenColours, ContrastRatioOfTheExtremes)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 0.01);
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.02);
}

TEST(TokenColours, GrabForReview)
{
    const QString dir = qEnvironmentVariable("KEZ_GRAB_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set KEZ_GRAB_DIR to see the colours";
    const char* const samples[] = {"; comment", "\"string\"", "120", "( )", "insert", "NOTE", "count", "foo"};
    QImage image(560, 60, QImage::Format_RGB32);
    QPainter p(&image);
    const QPalette palettes[] = {palette(Qt::white, Qt::black, QColor(0, 0, 0, 128)),
                                 palette(QColor(0x1e, 0x1e, 0x1e), QColor(0xe0, 0xe0, 0xe0), QColor(0x80, 0x80, 0x80))};
    for (int row = 0; row < 2; ++row) {
        p.fillRect(0, row * 30, 560, 30, palettes[row].color(QPalette::Base));
        const auto colours = tokenColours(palettes[row]);
        for (int i = 0; i < kTokenClassCount; ++i) {
            p.setPen(colours[i]);
            p.drawText(8 + i * 68, row * 30 + 20, QString::fromLatin1(samples[i]));
        }
    }
    p.end();
    EXPECT_TRUE(image.save(dir + QStringLiteral("/token_colours.png")));
}

}  // namespace
