#include "app/script_prefetch.h"

#include "textcore/text_file_reader.h"

#include <QFile>
#include <QFileInfo>

#include <future>

#include <pthread.h>
#include <sched.h>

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

// The thread that reads; joined before the next one starts and at exit.
struct Reader {
    std::packaged_task<Prefetched()> task;
    pthread_t thread{};
    bool running = false;

    void join()
    {
        if (running)
            ::pthread_join(thread, nullptr);
        running = false;
    }
    ~Reader() { join(); }
};

Reader& reader()
{
    static Reader r;
    return r;
}

void* runReader(void* r)
{
    static_cast<Reader*>(r)->task();
    return nullptr;
}

// A new thread starts on the processor of the thread that made it, and the
// two share it until the scheduler moves one of them: the read then slows
// the building of the windows by about as much time as it takes. The reader
// is kept off this thread's processor from its start (when there is another).
void keepOffThisProcessor(pthread_attr_t& attr)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int here = ::sched_getcpu();
    if (here < 0 || ::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(here, &allowed)
        || CPU_COUNT(&allowed) < 2)
        return;
    CPU_CLR(here, &allowed);
    ::pthread_attr_setaffinity_np(&attr, sizeof allowed, &allowed);
}

}  // namespace

void prefetchScript(const QString& path)
{
    if (pending().valid())
        return;
    pendingPath() = QFileInfo(path).absoluteFilePath();
    Reader& r = reader();
    r.join();
    r.task = std::packaged_task<Prefetched()>([p = pendingPath()] { return readScript(p); });
    pending() = r.task.get_future();
    pthread_attr_t attr;
    ::pthread_attr_init(&attr);
    keepOffThisProcessor(attr);
    r.running = ::pthread_create(&r.thread, &attr, runReader, &r) == 0;
    ::pthread_attr_destroy(&attr);
    // Without a thread the script is read by the ordinary open.
    if (!r.running)
        pending() = {};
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
