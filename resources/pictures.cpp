#include "pictures.h"

#include "menu_table.h"
#include "picture_drawing.h"
#include "toolbar_pixels.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QImage>
#include <QPixmap>

#include <algorithm>

namespace kez {

namespace {

// The bitmap the build drew; the image reads the pixels where they are.
const QImage& toolbarBitmap()
{
    static const QImage bitmap(reinterpret_cast<const uchar*>(kToolbarPixels), kToolbarPixelsWidth,
                               kToolbarPixelsHeight, kToolbarPixelsWidth * 4, QImage::Format_ARGB32_Premultiplied);
    return bitmap;
}

// An icon drawn at the size it is asked for, when it is asked for: a window
// icon is often never painted at all (for instance under the offscreen
// platform), and each size costs a drawing.
class DrawnIconEngine final : public QIconEngine {
public:
    using Draw = QImage (*)(int);
    explicit DrawnIconEngine(Draw draw) : m_draw(draw) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::max(1, std::min(size.width(), size.height()));
        auto it = m_cache.find(side);
        if (it == m_cache.end())
            it = m_cache.insert(side, QPixmap::fromImage(m_draw(side)));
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
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
            sizes << QSize(side, side);
        return sizes;
    }
    QIconEngine* clone() const override { return new DrawnIconEngine(m_draw); }
    QString key() const override { return QStringLiteral("kez-drawn"); }

private:
    Draw m_draw;
    QHash<int, QPixmap> m_cache;
};

}  // namespace

QIcon commandIcon(int id)
{
    static QHash<int, QIcon> cache;
    const int index = toolbarImageIndex(id);
    if (index < 0)
        return {};
    auto it = cache.find(id);
    if (it == cache.end()) {
        const QImage picture = toolbarBitmap().copy(index * kToolbarPictureWidth, 0, kToolbarPictureWidth,
                                                    kToolbarPictureHeight);
        it = cache.insert(id, QIcon(QPixmap::fromImage(picture)));
    }
    return *it;
}

QIcon programIcon()
{
    static const QIcon icon(new DrawnIconEngine(drawProgramIcon));
    return icon;
}

QIcon documentIcon()
{
    static const QIcon icon(new DrawnIconEngine(drawDocumentIcon));
    return icon;
}

}  // namespace kez
