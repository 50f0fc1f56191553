#include "pictures.h"

#include "menu_table.h"
#include "picture_drawing.h"

#include <QHash>
#include <QImage>
#include <QPixmap>

namespace kez {

namespace {

const QImage& toolbarBitmap()
{
    static const QImage bitmap = drawToolbarBitmap();
    return bitmap;
}

QIcon sizedIcon(QImage (*draw)(int))
{
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(QPixmap::fromImage(draw(size)));
    return icon;
}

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
    static const QIcon icon = sizedIcon(drawProgramIcon);
    return icon;
}

QIcon documentIcon()
{
    static const QIcon icon = sizedIcon(drawDocumentIcon);
    return icon;
}

}  // namespace kez
