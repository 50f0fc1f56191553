#include "app/script_file_writer.h"

#include "app/sentence.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kez {

namespace {

constexpr const char* kTemporaryMark = ".kez-save.";

// The system's text, a sentence of the message that names the file.
std::string systemReason(int error)
{
    return asSentence(QString::fromLocal8Bit(std::strerror(error))).toLocal8Bit().toStdString();
}

struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path names once every symbolic link on its end is followed; a
// link to a file that does not exist yet names that file.
std::string finalTarget(std::string path)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::vector<char> buf(PATH_MAX + 1);
        const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
        if (n <= 0)
            return path;
        const std::string link(buf.data(), std::size_t(n));
        path = link.front() == '/' ? link : folderOf(path) + '/' + link;
    }
    return path;
}

bool writeAllAt(int fd, std::string_view bytes, int& error)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

bool readAll(int fd, std::string& out, int& error)
{
    out.clear();
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            return false;
        }
        if (n == 0)
            return true;
        out.append(buf, std::size_t(n));
    }
}

// Writes bytes over the whole file behind fd and syncs it.
bool replaceContents(int fd, std::string_view bytes, int& error)
{
    if (!writeAllAt(fd, bytes, error))
        return false;
    if (::ftruncate(fd, off_t(bytes.size())) != 0 || ::fsync(fd) != 0) {
        error = errno;
        return false;
    }
    return true;
}

bool processIsGone(long pid)
{
    return pid > 0 && pid <= INT_MAX && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Our temporary files in folder ("<.name>.kez-save.<pid>.<random>", or
// ".kez-save.<pid>.<random>" beside a long name) whose process has ended.
void removeStaleTemporaries(const std::string& folder, const std::string& fileName)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::string own = temporaryPrefix(fileName);
    const std::string shortForm = kTemporaryMark;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        std::string rest;
        if (name.compare(0, own.size(), own) == 0)
            rest = name.substr(own.size());
        else if (name.compare(0, shortForm.size(), shortForm) == 0)
            rest = name.substr(shortForm.size());
        else
            continue;
        char* end = nullptr;
        const long pid = std::strtol(rest.c_str(), &end, 10);
        if (end == rest.c_str() || *end != '.' || !processIsGone(pid))
            continue;
        const std::string path = folder + '/' + name;
        struct stat st{};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

enum class Renamed { Done, Failed, CannotKeepFile };

// The usual save: a temporary file beside the target, renamed over it.
// CannotKeepFile: a rename would not keep the file what it was, or the
// folder takes no new file; nothing was changed.
Renamed saveByRename(const std::string& target, const struct stat* old, std::string_view bytes, std::string& reason)
{
    const std::string folder = folderOf(target);
    std::string pattern = folder + '/' + temporaryPrefix(nameOf(target)) + std::to_string(::getpid()) + ".XXXXXX";
    if (nameOf(pattern).size() > NAME_MAX)
        pattern = folder + '/' + kTemporaryMark + std::to_string(::getpid()) + ".XXXXXX";
    Fd tmp(::mkostemp(pattern.data(), O_CLOEXEC));
    if (tmp.fd < 0) {
        const int error = errno;
        if (old && (error == EACCES || error == EPERM || error == EROFS || error == EDQUOT || error == ENAMETOOLONG))
            return Renamed::CannotKeepFile;
        reason = systemReason(error);
        return Renamed::Failed;
    }
    const std::string tmpPath = pattern;
    auto fail = [&](int error) {
        ::unlink(tmpPath.c_str());
        reason = systemReason(error);
        return Renamed::Failed;
    };
    if (old) {
        // Owner first: changing it clears set-user-ID bits that fchmod then
        // puts back.
        if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid())
            && ::fchown(tmp.fd, old->st_uid, old->st_gid) != 0) {
            ::unlink(tmpPath.c_str());
            return Renamed::CannotKeepFile;
        }
        if (::fchmod(tmp.fd, old->st_mode & 07777) != 0)
            return fail(errno);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(tmp.fd, 0666 & ~mask) != 0)
            return fail(errno);
    }
    int error = 0;
    if (!writeAllAt(tmp.fd, bytes, error))
        return fail(error);
    if (::fsync(tmp.fd) != 0)
        return fail(errno);
    if (::rename(tmpPath.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(tmpPath.c_str());
        if (old && (error == EXDEV || error == EBUSY || error == EACCES || error == EPERM))
            return Renamed::CannotKeepFile;
        reason = systemReason(error);
        return Renamed::Failed;
    }
    // The rename itself is only durable once the folder is synced.
    if (Fd dirFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dirFd.fd >= 0)
        ::fsync(dirFd.fd);
    return Renamed::Done;
}

// The in-place save: the old bytes to a backup first, then the new ones over
// them; on failure the old ones back.
bool saveInPlace(const std::string& target, std::string_view bytes, const std::string& backupFolder,
                 std::string& reason)
{
    Fd file(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (file.fd < 0) {
        reason = systemReason(errno);
        return false;
    }
    int error = 0;
    struct stat before{};
    std::string old;
    if (::fstat(file.fd, &before) != 0 || !readAll(file.fd, old, error)) {
        error = error ? error : errno;
        reason = systemReason(error);
        return false;
    }

    if (::mkdir(backupFolder.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = "No backup could be made in " + backupFolder + ": " + systemReason(errno);
        return false;
    }
    std::string backupPath = backupFolder + "/backup-" + nameOf(target).substr(0, 100) + ".XXXXXX";
    Fd backup(::mkostemp(backupPath.data(), O_CLOEXEC));
    if (backup.fd < 0 || !writeAllAt(backup.fd, old, error) || ::fsync(backup.fd) != 0) {
        if (backup.fd < 0 || error == 0)
            error = errno;
        if (backup.fd >= 0)
            ::unlink(backupPath.c_str());
        reason = "No backup could be made in " + backupFolder + ": " + systemReason(error);
        return false;
    }

    if (replaceContents(file.fd, bytes, error)) {
        ::unlink(backupPath.c_str());
        return true;
    }
    reason = systemReason(error);
    int restoreError = 0;
    if (replaceContents(file.fd, old, restoreError)) {
        // Its old time too: the file is as it was, not changed by someone.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ::futimens(file.fd, times);
        ::unlink(backupPath.c_str());
    }
    else
        reason += "\n\nThe old contents could not be put back; they are kept in " + backupPath + ".";
    return false;
}

}  // namespace

std::string temporaryPrefix(const std::string& fileName)
{
    return '.' + fileName + kTemporaryMark;
}

ScriptWriteResult writeScriptFile(const std::string& path, std::string_view bytes, const std::string& backupFolder)
{
    ScriptWriteResult result;
    const std::string target = finalTarget(path);
    removeStaleTemporaries(folderOf(target), nameOf(target));

    struct stat st{};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        result.reason = "It is not a file.";
        return result;
    }
    // A rename gives the name a new file: the other names of a hard-linked
    // file would keep the old one.
    if (!exists || st.st_nlink <= 1) {
        switch (saveByRename(target, exists ? &st : nullptr, bytes, result.reason)) {
        case Renamed::Done: result.ok = true; return result;
        case Renamed::Failed: return result;
        case Renamed::CannotKeepFile: break;
        }
    }
    result.inPlace = true;
    result.ok = saveInPlace(target, bytes, backupFolder, result.reason);
    return result;
}

}  // namespace kez
