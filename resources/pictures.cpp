#include "pictures.h"

#include "menu_table.h"

#include <QHash>
#include <QImage>

static void initPictures()
{
    // The resources live in a static library; their registration has to be
    // pulled in by name.
    Q_INIT_RESOURCE(pictures);
}

namespace kez {

namespace {

const QImage& toolbarBitmap()
{
    static const QImage bitmap = [] {
        initPictures();
        return QImage(QStringLiteral(":/pictures/toolbar128.png"));
    }();
    return bitmap;
}

QIcon sizedIcon(const char* stem)
{
    initPictures();
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/pictures/%1-%2.png").arg(QLatin1String(stem)).arg(size), QSize(size, size));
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
    static const QIcon icon = sizedIcon("kez-editor");
    return icon;
}

QIcon documentIcon()
{
    static const QIcon icon = sizedIcon("kez-script");
    return icon;
}

}  // namespace kez
