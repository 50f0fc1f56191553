#include "app/script_prefetch.h"

#include "textcore/text_file_reader.h"

#include <QFile>
#include <QFileInfo>

#include <future>

namespace kez {

namespace {

struct Prefetched {
    QString path;  // absolute
    qint64 size = -1;
    QDateTime modified;
    std::optional<TextSnapshot> text;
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
    TextLoad load = readTextFile(QFile::encodeName(path).toStdString());
    // A file that changed size while it was read is read again by the open.
    if (load.ok() && load.text.size() == p.size)
        p.text = std::move(load.text);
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

std::optional<TextSnapshot> takePrefetchedScript(const QString& path, qint64 size, const QDateTime& modified)
{
    if (!pending().valid() || QFileInfo(path).absoluteFilePath() != pendingPath())
        return std::nullopt;
    Prefetched p = pending().get();
    if (p.size != size || p.modified != modified)
        return std::nullopt;
    return std::move(p.text);
}

}  // namespace kez
