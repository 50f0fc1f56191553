// Writes the program's pictures (drawn in picture_drawing.cpp) as the PNGs in
// resources/pictures that the desktop integration installs: the toolbar
// bitmap for reference, the program icon and the script document icon at the
// usual icon sizes. Run it again after changing a picture:
//
//   QT_QPA_PLATFORM=offscreen build/resources/kez-draw-pictures resources/pictures

#include "resources/picture_drawing.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool save(const QImage& img, const QString& path)
{
    if (img.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kez-draw-pictures OUTPUT-FOLDER\n");
        return 2;
    }
    QDir out(args.at(1));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    bool ok = save(kez::drawToolbarBitmap(), out.filePath(QStringLiteral("toolbar128.png")));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        ok = save(kez::drawProgramIcon(size), out.filePath(QStringLiteral("kez-editor-%1.png").arg(size))) && ok;
        ok = save(kez::drawDocumentIcon(size), out.filePath(QStringLiteral("kez-script-%1.png").arg(size))) && ok;
    }
    return ok ? 0 : 1;
}
