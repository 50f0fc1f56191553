#include "app/user_folders.h"

#include <QDir>
#include <QFile>

namespace kez {

namespace {

// A relative value is invalid in the XDG layout and is ignored.
QString baseFolder(const char* variable, const char* underHome)
{
    const QString set = QFile::decodeName(qgetenv(variable));
    if (!set.isEmpty() && QDir::isAbsolutePath(set))
        return set;
    return QDir::homePath() + u'/' + QLatin1String(underHome);
}

}  // namespace

QString userCacheFolder()
{
    return baseFolder("XDG_CACHE_HOME", ".cache") + QStringLiteral("/kez-editor");
}

QString userStateFolder()
{
    return baseFolder("XDG_STATE_HOME", ".local/state") + QStringLiteral("/kez-editor");
}

}  // namespace kez
