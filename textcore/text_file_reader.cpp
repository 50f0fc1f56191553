#include "textcore/text_file_reader.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kez {

namespace {

// Reads from fd until its end into buffer, which holds capacity bytes;
// the count read (at most capacity), or -1 with errno set.
long long readFully(int fd, char* buffer, std::size_t capacity)
{
    std::size_t used = 0;
    while (used < capacity) {
        const ssize_t n = ::read(fd, buffer + used, capacity - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(used);
}

// The rest of a file whose size was not known, or that grew while being
// read, after the bytes already read.
TextLoad readRest(int fd, std::string bytes, MemoryProbe available)
{
    const auto maxSize = static_cast<std::size_t>(TextSnapshot::kMaxTextSize);
    std::size_t used = bytes.size();
    for (;;) {
        if (used > maxSize)
            return {TextLoadStatus::TooLarge, 0, {}};
        const std::size_t next = std::min(std::max<std::size_t>(used * 2, 64 * 1024), maxSize + 1);
        if (!roomForText(static_cast<long long>(next), available))
            return {TextLoadStatus::OutOfMemory, ENOMEM, {}};
        bytes.resize(next);
        const long long n = readFully(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0)
            return {TextLoadStatus::ReadError, errno, {}};
        used += static_cast<std::size_t>(n);
        if (used < bytes.size())
            break;
    }
    if (used > maxSize)
        return {TextLoadStatus::TooLarge, 0, {}};
    bytes.resize(used);
    bytes.shrink_to_fit();
    return {TextLoadStatus::Loaded, 0, TextSnapshot(std::move(bytes))};
}

}  // namespace

TextLoad readTextFrom(int fd, MemoryProbe available)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {TextLoadStatus::ReadError, errno, {}};
    if (S_ISDIR(st.st_mode))
        return {TextLoadStatus::ReadError, EISDIR, {}};
    try {
        if (!S_ISREG(st.st_mode))
            return readRest(fd, std::string(), available);
        // One read into memory of the file's size, taken before reading and
        // not filled with zeros first (read() writes every byte of it, and
        // the pages come as it does); one byte more tells whether the file
        // grew meanwhile. The pages are not asked for ahead in one call
        // (MADV_POPULATE_WRITE): a fifth faster alone, but on a thread beside
        // the one building the windows it held that one up about as long as
        // it ran.
        const long long expected = static_cast<long long>(st.st_size);
        if (expected > TextSnapshot::kMaxTextSize)
            return {TextLoadStatus::TooLarge, 0, {}};
        if (!roomForText(expected, available))
            return {TextLoadStatus::OutOfMemory, ENOMEM, {}};
        const auto capacity = static_cast<std::size_t>(expected) + 1;
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[capacity]);
        if (!buffer)
            return {TextLoadStatus::OutOfMemory, ENOMEM, {}};
        const long long used = readFully(fd, buffer.get(), capacity);
        if (used < 0)
            return {TextLoadStatus::ReadError, errno, {}};
        if (used <= expected)
            return {TextLoadStatus::Loaded, 0, TextSnapshot::fromBuffer(std::move(buffer), static_cast<int>(used))};
        // It grew while being read: read the rest as from a pipe.
        std::string bytes(buffer.get(), static_cast<std::size_t>(used));
        buffer.reset();
        return readRest(fd, std::move(bytes), available);
    } catch (const std::bad_alloc&) {
        return {TextLoadStatus::OutOfMemory, ENOMEM, {}};
    } catch (const std::length_error&) {
        return {TextLoadStatus::TooLarge, 0, {}};
    }
}

TextLoad readTextFile(const std::string& path, MemoryProbe available)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {TextLoadStatus::ReadError, errno, {}};
    TextLoad load = readTextFrom(fd, available);
    ::close(fd);
    return load;
}

}  // namespace kez
