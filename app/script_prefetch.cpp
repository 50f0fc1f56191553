#include "app/script_prefetch.h"

#include "app/kez_editor_doc.h"
#include "textcore/line_ends.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <future>
#include <new>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kez {

namespace {

struct Prefetched {
    QString path;  // absolute
    qint64 size = -1;
    QDateTime modified;
    std::optional<PrefetchedScript> script;
};

// Whatever goes wrong (no such file, too large, out of memory) leaves no
// text: the ordinary open then reads the file and reports it.
Prefetched readScript(const QString& path)
{
    Prefetched p;
    p.path = path;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > TextSnapshot::kMaxTextSize)
        return p;
    p.size = info.size();
    p.modified = info.lastModified();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return p;
    try {
        std::string bytes(static_cast<std::size_t>(p.size), '\0');
        std::size_t used = 0;
        while (used < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            used += static_cast<std::size_t>(n);
        }
        char extra;
        if (used == bytes.size() && ::read(fd, &extra, 1) == 0) {
            const bool bareLineFeeds = kez::hasBareLineFeeds(bytes);
            p.script = PrefetchedScript{TextSnapshot(std::move(bytes)), bareLineFeeds};
        }
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    ::close(fd);
    return p;
}

std::future<Prefetched>& pending()
{
    static std::future<Prefetched> f;
    return f;
}

QString& pendingPath()
{
    static QString path;
    return path;
}

}  // namespace

void prefetchScript(const QString& path)
{
    if (pending().valid())
        return;
    pendingPath() = QFileInfo(path).absoluteFilePath();
    pending() = std::async(std::launch::async, readScript, pendingPath());
}

std::optional<PrefetchedScript> takePrefetchedScript(const QString& path, qint64 size, const QDateTime& modified)
{
    if (!pending().valid() || QFileInfo(path).absoluteFilePath() != pendingPath())
        return std::nullopt;
    Prefetched p = pending().get();
    if (p.size != size || p.modified != modified)
        return std::nullopt;
    return std::move(p.script);
}

}  // namespace kez
