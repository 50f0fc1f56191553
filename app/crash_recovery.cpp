#include "app/crash_recovery.h"

#include "app/kez_editor_doc.h"
#include "app/user_folders.h"
#include "view/kez_editor_view.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>
#include <cerrno>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kez {

namespace {

constexpr const char* kMagic = "KEZ-RECOVERY 1";
constexpr const char* kSuffix = ".kezr";

// The kernel's start time of a process (clock ticks since boot), which
// tells a process apart from a later one that got the same id; empty
// without /proc.
QString processStartTime(qint64 pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto paren = stat.rfind(')');
    if (paren == std::string::npos)
        return {};
    std::istringstream fields(stat.substr(paren + 1));
    std::string field;
    // After the name: state is field 3, the start time field 22.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22)
            return QString::fromStdString(field);
    }
    return {};
}

// Whether the editor named by an entry's "<pid>.<start time>" has ended.
bool ownerIsGone(const QString& owner)
{
    const QStringList parts = owner.split(u'.');
    bool ok = false;
    const qint64 pid = parts.value(0).toLongLong(&ok);
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return true;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    const QString start = processStartTime(pid);
    return !start.isEmpty() && !parts.value(1).isEmpty() && start != parts.value(1);
}

// The folder, made 0700 when missing; false when it is not ours alone.
bool makePrivateFolder(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray encoded = QFile::encodeName(path);
    ::mkdir(encoded.constData(), 0700);
    struct stat st{};
    if (::lstat(encoded.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0)
        return ::chmod(encoded.constData(), 0700) == 0;
    return true;
}

QByteArray entryText(const QString& path, const QString& title, const QDateTime& time, const std::string& bytes)
{
    QByteArray text = kMagic;
    text += "\npath " + path.toUtf8().toPercentEncoding("/") + '\n';
    text += "title " + title.toUtf8().toPercentEncoding() + '\n';
    text += "time " + time.toUTC().toString(Qt::ISODateWithMs).toLatin1() + "\n\n";
    text.append(bytes.data(), qsizetype(bytes.size()));
    return text;
}

std::optional<CrashRecovery::Entry> readEntry(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = f.readAll();
    const qsizetype end = data.indexOf("\n\n");
    if (end < 0 || !data.startsWith(kMagic))
        return std::nullopt;
    CrashRecovery::Entry entry;
    entry.file = file;
    for (const QByteArray& line : data.left(end).split('\n')) {
        const qsizetype space = line.indexOf(' ');
        const QByteArray key = line.left(space);
        const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
        if (key == "path")
            entry.path = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
        else if (key == "title")
            entry.title = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
        else if (key == "time")
            entry.time = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
    }
    entry.bytes.assign(data.constData() + end + 2, std::size_t(data.size() - end - 2));
    return entry;
}

// Written beside the entry and renamed over it: an entry is whole or absent.
void writeEntryFile(const QString& folder, const QString& name, const QByteArray& text)
{
    if (!makePrivateFolder(folder))
        return;
    const QByteArray tmp = QFile::encodeName(folder + QStringLiteral("/.") + name + QStringLiteral(".tmp"));
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    const bool ok = done == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmp.constData(), QFile::encodeName(folder + u'/' + name).constData()) != 0)
        ::unlink(tmp.constData());
}

}  // namespace

struct CrashRecovery::Watched {
    QPointer<CKEZEditorDoc> doc;
    std::unique_ptr<QTimer> timer;
    QElapsedTimer pendingSince;
    QString entryName;  // empty until the first write
};

CrashRecovery::CrashRecovery(QObject* parent)
    : QObject(parent)
{
    m_writer.setMaxThreadCount(1);
    const qint64 pid = ::getpid();
    m_owner = QString::number(pid) + u'.' + processStartTime(pid);
}

CrashRecovery::~CrashRecovery()
{
    m_watched.clear();
    m_writer.waitForDone();
}

QString CrashRecovery::folder()
{
    return userStateFolder() + QStringLiteral("/recovery");
}

void CrashRecovery::setDelays(int pauseMs, int longestMs)
{
    m_pauseMs = pauseMs;
    m_longestMs = longestMs;
}

void CrashRecovery::waitForWrites()
{
    m_writer.waitForDone();
}

QString CrashRecovery::newEntryName()
{
    return m_owner + u'.' + QString::number(++m_serial) + QLatin1String(kSuffix);
}

void CrashRecovery::watch(CKEZEditorDoc* doc)
{
    CKEZEditorView* view = doc ? doc->GetView() : nullptr;
    if (!view || m_watched.contains(doc))
        return;
    auto watched = std::make_shared<Watched>();
    watched->doc = doc;
    watched->timer = std::make_unique<QTimer>();
    watched->timer->setSingleShot(true);
    connect(watched->timer.get(), &QTimer::timeout, this, [this, doc] { writeNow(doc); });
    m_watched.insert(doc, watched);

    connect(view, &EditControl::textChanged, this, [this, doc] { schedule(doc); });
    connect(view, &EditControl::modificationChanged, this, [this, doc](bool modified) {
        if (!modified)
            remove(doc);  // saved, or undone back to what is on disk
    });
    // A new path (Save As) or title goes into the next write.
    connect(doc, &CKEZEditorDoc::pathNameChanged, this, [this, doc] { schedule(doc); });
    // Closed without saving: the view goes with its window, at once.
    connect(view, &QObject::destroyed, this, [this, doc] {
        remove(doc);
        m_watched.remove(doc);
    });
    // A document that is modified from the start (a recovered one) is kept
    // at once.
    if (doc->IsModified())
        schedule(doc);
}

void CrashRecovery::schedule(CKEZEditorDoc* doc)
{
    const auto it = m_watched.find(doc);
    if (it == m_watched.end())
        return;
    Watched& w = **it;
    if (!w.pendingSince.isValid())
        w.pendingSince.start();
    // Typing that never pauses is kept all the same, every so often.
    const qint64 waited = w.pendingSince.elapsed();
    w.timer->start(int(std::max<qint64>(0, std::min<qint64>(m_pauseMs, m_longestMs - waited))));
}

void CrashRecovery::writeNow(CKEZEditorDoc* doc)
{
    const auto it = m_watched.find(doc);
    if (it == m_watched.end())
        return;
    Watched& w = **it;
    w.pendingSince.invalidate();
    if (!w.doc || !w.doc->GetView())
        return;
    if (!w.doc->IsModified()) {
        remove(doc);
        return;
    }
    if (w.entryName.isEmpty())
        w.entryName = newEntryName();
    const QByteArray text = entryText(w.doc->GetPathName(), w.doc->GetTitle(), QDateTime::currentDateTime(),
                                      w.doc->GetView()->bytes());
    m_writer.start([folder = folder(), name = w.entryName, text] { writeEntryFile(folder, name, text); });
}

void CrashRecovery::remove(CKEZEditorDoc* doc)
{
    const auto it = m_watched.find(doc);
    if (it == m_watched.end())
        return;
    Watched& w = **it;
    w.timer->stop();
    w.pendingSince.invalidate();
    if (w.entryName.isEmpty())
        return;
    const QByteArray file = QFile::encodeName(folder() + u'/' + w.entryName);
    w.entryName.clear();
    m_writer.start([file] { ::unlink(file.constData()); });
}

std::vector<CrashRecovery::Entry> CrashRecovery::claimOrphans()
{
    std::vector<Entry> entries;
    const QString dir = folder();
    const QStringList names =
        QDir(dir).entryList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QStringList parts = name.split(u'.');
        if (parts.size() < 4 || !ownerIsGone(parts[0] + u'.' + parts[1]))
            continue;
        // The rename is the claim: only one editor's succeeds.
        const QString claimed = dir + u'/' + newEntryName();
        if (::rename(QFile::encodeName(dir + u'/' + name).constData(), QFile::encodeName(claimed).constData()) != 0)
            continue;
        if (auto entry = readEntry(claimed))
            entries.push_back(std::move(*entry));
        else
            QFile::remove(claimed);  // not an entry of ours, or cut short
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    return entries;
}

void CrashRecovery::discard(const Entry& entry)
{
    QFile::remove(entry.file);
}

}  // namespace kez
