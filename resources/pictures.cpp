#include "resources/pictures.h"

#include "resources/baked_pictures.h"
#include "resources/menu_table.h"
#include "resources/picture_drawing.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

namespace kez {

namespace {

// A picture the build drew; the image reads the pixels where they are.
QImage bakedImage(const BakedPicture& picture)
{
    return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                  picture.width * 4, QImage::Format_ARGB32_Premultiplied);
}

// The dark grays of a picture (its outlines and shadows) made as light as they
// were dark; colours and transparency stay.
QImage forDarkGround(const QImage& picture)
{
    QImage lifted = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < lifted.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(lifted.scanLine(y));
        for (int x = 0; x < lifted.width(); ++x) {
            const QRgb p = row[x];
            const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
            const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
            if (qAlpha(p) != 0 && hi < 0x80 && hi - lo < 0x20)
                row[x] = qRgba(255 - qRed(p), 255 - qGreen(p), 255 - qBlue(p), qAlpha(p));
        }
    }
    return lifted;
}

const QImage& toolbarBitmap()
{
    static const QImage bitmap = bakedImage(kBakedToolbar);
    return bitmap;
}

// An icon at the size it is asked for, when it is asked for: a size the
// build baked is ready, any other is drawn on its first request.
class DrawnIconEngine final : public QIconEngine {
public:
    using Draw = QImage (*)(int);
    DrawnIconEngine(Draw draw, const BakedPicture* baked) : m_draw(draw), m_baked(baked) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::max(1, std::min(size.width(), size.height()));
        auto it = m_cache.find(side);
        if (it == m_cache.end())
            it = m_cache.insert(side, QPixmap::fromImage(picture(side)));
        return *it;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : kIconSizes)
            sizes << QSize(side, side);
        return sizes;
    }
    QIconEngine* clone() const override { return new DrawnIconEngine(m_draw, m_baked); }
    QString key() const override { return QStringLiteral("kez-drawn"); }

private:
    QImage picture(int side) const
    {
        for (const BakedPicture* b = m_baked; b->width; ++b) {
            if (b->width == side)
                return bakedImage(*b);
        }
        return m_draw(side);
    }

    Draw m_draw;
    const BakedPicture* m_baked;
    QHash<int, QPixmap> m_cache;
};

}  // namespace

QIcon commandIcon(int id, bool darkGround)
{
    static QHash<QPair<int, bool>, QIcon> cache;
    const int index = toolbarImageIndex(id);
    if (index < 0)
        return {};
    const QPair<int, bool> key(id, darkGround);
    auto it = cache.find(key);
    if (it == cache.end()) {
        const QImage picture = toolbarBitmap().copy(index * kToolbarPictureWidth, 0, kToolbarPictureWidth,
                                                    kToolbarPictureHeight);
        it = cache.insert(key, QIcon(QPixmap::fromImage(darkGround ? forDarkGround(picture) : picture)));
    }
    return *it;
}

bool hasDarkGround()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QIcon programIcon()
{
    static const QIcon icon(new DrawnIconEngine(drawProgramIcon, kBakedProgramIcons));
    return icon;
}

QIcon documentIcon()
{
    static const QIcon icon(new DrawnIconEngine(drawDocumentIcon, kBakedDocumentIcons));
    return icon;
}

QIcon titleGlyphIcon(TitleGlyph glyph, const QColor& color)
{
    static QHash<QPair<int, QRgb>, QIcon> cache;
    const auto key = qMakePair(int(glyph), color.rgba());
    auto it = cache.find(key);
    if (it == cache.end()) {
        // The baked glyph is black with its coverage as alpha: the same
        // coverage in the colour asked for.
        QImage picture(kTitleGlyphSize, kTitleGlyphSize, QImage::Format_ARGB32_Premultiplied);
        const QRgb ink = color.rgba();
        const int left = int(glyph) * kTitleGlyphSize;
        for (int y = 0; y < kTitleGlyphSize; ++y) {
            const std::uint32_t* in = kBakedTitleGlyphs.pixels + y * kBakedTitleGlyphs.width + left;
            auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < kTitleGlyphSize; ++x) {
                const int alpha = qAlpha(in[x]) * qAlpha(ink) / 255;
                out[x] = qPremultiply(qRgba(qRed(ink), qGreen(ink), qBlue(ink), alpha));
            }
        }
        it = cache.insert(key, QIcon(QPixmap::fromImage(picture)));
    }
    return *it;
}

}  // namespace kez
