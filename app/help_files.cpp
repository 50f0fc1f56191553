#include "app/help_files.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace kez {

QStringList helpFolders()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList folders{programDir, QDir::cleanPath(programDir + QStringLiteral("/../share/kez-editor"))};
    folders += QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    QStringList absolute;
    for (const QString& f : folders) {
        // A relative entry (an odd XDG_DATA_DIRS) would mean the current folder.
        if (QDir::isAbsolutePath(f) && !absolute.contains(QDir::cleanPath(f)))
            absolute << QDir::cleanPath(f);
    }
    return absolute;
}

QString findHelpFile(const QString& fileName)
{
    for (const QString& folder : helpFolders()) {
        const QFileInfo info(QDir(folder), fileName);
        if (info.isFile() && info.isReadable())
            return info.absoluteFilePath();
    }
    return {};
}

bool openHelpFile(const QString& fileName, const HelpViewer& viewer)
{
    const QString path = findHelpFile(fileName);
    if (path.isEmpty())
        return false;
    if (viewer)
        return viewer(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace kez
