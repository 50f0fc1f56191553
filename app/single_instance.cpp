#include "app/single_instance.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kez {

// The request: each path in UTF-8 followed by a zero byte, then one more zero
// byte. The running editor answers with one byte once it has the request.
namespace {

constexpr char kAnswer = 'k';
constexpr qsizetype kMaxRequest = 1 << 20;
// More clients at once than any number of starts a person makes; beyond it
// a connection is closed at once (that start then opens its files itself).
constexpr std::size_t kMaxClients = 16;

// Ours alone: a real folder (not a link) owned by this user, with no access
// for group or others.
bool isPrivateFolder(const QString& path)
{
    struct stat st{};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool socketAddress(const QString& path, sockaddr_un& addr)
{
    const QByteArray encoded = QFile::encodeName(path);
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (size_t(encoded.size()) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

// Waits until fd is ready for events; false on time-out or error.
bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    int rc;
    do
        rc = ::poll(&p, 1, timeoutMs);
    while (rc < 0 && errno == EINTR);
    return rc > 0 && (p.revents & events);
}

bool writeAll(int fd, const QByteArray& data, int timeoutMs)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        if (!waitFor(fd, POLLOUT, timeoutMs))
            return false;
        const ssize_t n = ::send(fd, p, size_t(left), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

enum class HandOver {
    Taken,          // the running editor has the files
    NobodyListens,  // no socket, or one left by a run that ended without removing it
    NoAnswer,       // an editor listens but did not take the request in time
};

// Connects to a running editor and hands the files over. The socket does
// not block: a running editor that takes no connections fills its queue, and
// a blocking connect would then wait for good.
HandOver handOver(const QString& path, const QStringList& files, int timeoutMs)
{
    sockaddr_un addr;
    if (!socketAddress(path, addr))
        return HandOver::NobodyListens;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return HandOver::NobodyListens;
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } close{fd};
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        if (errno == EAGAIN)
            return HandOver::NoAnswer;  // it listens, but its queue is full
        if (errno != EINPROGRESS)
            return HandOver::NobodyListens;
        int error = 0;
        socklen_t length = sizeof error;
        if (!waitFor(fd, POLLOUT, timeoutMs))
            return HandOver::NoAnswer;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return error == EAGAIN ? HandOver::NoAnswer : HandOver::NobodyListens;
    }
    QByteArray request;
    for (const QString& f : files)
        request += f.toUtf8() + '\0';
    request += '\0';
    char answer = 0;
    const bool taken = writeAll(fd, request, timeoutMs) && waitFor(fd, POLLIN, timeoutMs)
                       && ::recv(fd, &answer, 1, 0) == 1 && answer == kAnswer;
    return taken ? HandOver::Taken : HandOver::NoAnswer;
}

// Whether an editor listens at path; the connection is closed unused (the
// listener drops it as a request that never came).
bool somebodyListens(const QString& path)
{
    sockaddr_un addr;
    if (!socketAddress(path, addr))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const bool listens = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 || errno == EAGAIN
                         || errno == EINPROGRESS;
    ::close(fd);
    return listens;
}

}  // namespace

struct SingleInstance::Client {
    QByteArray request;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> deadline;
};

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent)
{
}

SingleInstance::~SingleInstance()
{
    for (auto& [fd, client] : m_clients)
        ::close(fd);
    m_clients.clear();
    if (m_listenFd >= 0) {
        m_listenNotifier.reset();
        ::close(m_listenFd);
        ::unlink(QFile::encodeName(m_socketPath).constData());
    }
}

QString SingleInstance::channelFolder()
{
    // Qt makes the runtime folder 0700 and refuses one that is not the user's.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty() || !isPrivateFolder(runtime))
        return {};
    const QString folder = runtime + QStringLiteral("/kez-editor");
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateFolder(folder) ? folder : QString();
}

QString SingleInstance::socketPath()
{
    const QString folder = channelFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/instance");
}

SingleInstance::Role SingleInstance::start(const QStringList& files)
{
    const QString path = socketPath();
    sockaddr_un addr;
    if (path.isEmpty() || !socketAddress(path, addr))
        return Role::Alone;

    QStringList absolute;
    for (const QString& f : files)
        absolute << QFileInfo(f).absoluteFilePath();

    // Two editors starting at once must not both decide to listen.
    const int lockFd = ::open(QFile::encodeName(path + QStringLiteral(".lock")).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return Role::Alone;
    while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct Unlock {
        int fd;
        ~Unlock() { ::close(fd); }
    } unlock{lockFd};

    switch (handOver(path, absolute, m_timeoutMs)) {
    case HandOver::Taken:
        return Role::HandedOver;
    case HandOver::NoAnswer:
        // The running editor is busy (a long load, a hung dialog): its
        // channel stays, and this start opens its files on its own.
        return Role::Alone;
    case HandOver::NobodyListens:
        break;
    }

    return listen(path) ? Role::Primary : Role::Alone;
}

bool SingleInstance::listen(const QString& path)
{
    sockaddr_un addr;
    if (!socketAddress(path, addr))
        return false;
    // A socket there is left from a run that ended without removing it.
    ::unlink(addr.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const mode_t oldMask = ::umask(077);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::umask(oldMask);
    if (!bound || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_socketPath = path;
    m_listenNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_listenNotifier.get(), &QSocketNotifier::activated, this, &SingleInstance::acceptClients);
    return true;
}

void SingleInstance::stopListening()
{
    if (m_listenFd < 0)
        return;
    std::vector<int> clients;
    for (const auto& [fd, client] : m_clients)
        clients.push_back(fd);
    for (int fd : clients)
        dropClient(fd);
    m_listenNotifier->setEnabled(false);
    m_listenNotifier.release()->deleteLater();
    ::close(m_listenFd);
    m_listenFd = -1;
    ::unlink(QFile::encodeName(m_socketPath).constData());
    m_wasListening = true;
}

void SingleInstance::resumeListening()
{
    if (m_listenFd >= 0 || !m_wasListening)
        return;
    m_wasListening = false;
    const int lockFd = ::open(QFile::encodeName(m_socketPath + QStringLiteral(".lock")).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0)
        return;
    while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // A start made meanwhile may listen now: then this editor stays on its own.
    if (!somebodyListens(m_socketPath))
        listen(m_socketPath);
    ::close(lockFd);
}

void SingleInstance::acceptClients()
{
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (m_clients.size() >= kMaxClients) {
            ::close(fd);
            continue;
        }
        auto client = std::make_unique<Client>();
        client->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(client->notifier.get(), &QSocketNotifier::activated, this, [this, fd] { readClient(fd); });
        // A client that never finishes its request is dropped.
        client->deadline = std::make_unique<QTimer>();
        client->deadline->setSingleShot(true);
        connect(client->deadline.get(), &QTimer::timeout, this, [this, fd] { dropClient(fd); });
        client->deadline->start(m_timeoutMs);
        m_clients[fd] = std::move(client);
    }
}

void SingleInstance::readClient(int fd)
{
    auto it = m_clients.find(fd);
    if (it == m_clients.end())
        return;
    QByteArray& request = it->second->request;
    char buf[4096];
    bool ended = false;  // the client closed (or half-closed) its side
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n > 0) {
            request.append(buf, n);
            if (request.size() > kMaxRequest) {
                dropClient(fd);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        ended = true;
        break;
    }
    // Complete once it ends with the empty path: "\0" alone, or "...\0\0".
    // A client that sends its whole request and then shuts its side is
    // served all the same.
    if (!(request == QByteArray(1, '\0') || request.endsWith(QByteArray(2, '\0')))) {
        if (ended)
            dropClient(fd);  // closed before the request was complete
        return;
    }
    QStringList files;
    for (const QByteArray& part : request.split('\0'))
        if (!part.isEmpty())
            files << QString::fromUtf8(part);
    ::send(fd, &kAnswer, 1, MSG_NOSIGNAL);
    dropClient(fd);
    // Opened after the answer: opening may ask questions, and the other
    // process should not wait for them.
    QTimer::singleShot(0, this, [this, files] { deliver(files); });
}

void SingleInstance::deliver(const QStringList& files)
{
    m_waiting.push_back(files);
    deliverWhenNoModalDialog();
}

void SingleInstance::deliverWhenNoModalDialog()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal != m_modalWatched) {
            stopWatchingModal();
            m_modalWatched = modal;
            modal->installEventFilter(this);
            connect(modal, &QObject::destroyed, this, &SingleInstance::lookAgainLater);
        }
        return;
    }
    stopWatchingModal();
    // One request at a time, in the order they came: opening one may ask a
    // question, and the next waits for the answer.
    while (!m_waiting.empty() && !QApplication::activeModalWidget()) {
        const QStringList files = m_waiting.front();
        m_waiting.erase(m_waiting.begin());
        emit openRequested(files);
    }
    if (!m_waiting.empty())
        deliverWhenNoModalDialog();
}

void SingleInstance::stopWatchingModal()
{
    if (m_modalWatched) {
        m_modalWatched->removeEventFilter(this);
        disconnect(m_modalWatched, &QObject::destroyed, this, &SingleInstance::lookAgainLater);
    }
    m_modalWatched = nullptr;
}

void SingleInstance::lookAgainLater()
{
    // Once the dialog's own loop has ended: another modal dialog (the one
    // that opened it, or the next question) may be up then.
    QTimer::singleShot(0, this, &SingleInstance::deliverWhenNoModalDialog);
}

bool SingleInstance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_modalWatched && event->type() == QEvent::Hide)
        lookAgainLater();
    return QObject::eventFilter(watched, event);
}

void SingleInstance::dropClient(int fd)
{
    auto it = m_clients.find(fd);
    if (it == m_clients.end())
        return;
    // This may run inside the notifier's or the timer's own signal: they are
    // switched off now and deleted later, before the descriptor is closed.
    std::unique_ptr<Client> client = std::move(it->second);
    m_clients.erase(it);
    client->notifier->setEnabled(false);
    client->deadline->stop();
    client->notifier.release()->deleteLater();
    client->deadline.release()->deleteLater();
    ::close(fd);
}

}  // namespace kez
