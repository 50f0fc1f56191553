#include "textcore/available_memory.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace kez {

namespace {

// The text of a small file of the kernel's, or none.
std::optional<std::string> readSmallFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0 && text.size() < (1u << 20)) {
            text.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        ::close(fd);
        if (n < 0)
            return std::nullopt;
        return text;
    }
}

std::optional<long long> parseCount(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data() || value < 0)
        return std::nullopt;
    return value;
}

// The number after name on its line of a "name: value" or "name value" list
// (with " kB" after it: times 1024), or none.
std::optional<long long> fieldValue(std::string_view text, std::string_view name)
{
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.size() <= name.size() || line.compare(0, name.size(), name) != 0)
            continue;
        line.remove_prefix(name.size());
        if (line.front() == ':')
            line.remove_prefix(1);
        else if (line.front() != ' ')
            continue;
        const std::optional<long long> value = parseCount(line);
        if (!value)
            return std::nullopt;
        const bool kiB = line.find("kB") != std::string_view::npos;
        if (kiB && *value > (1LL << 52))
            return std::nullopt;
        return kiB ? *value * 1024 : *value;
    }
    return std::nullopt;
}

// Groups whose limit is this or more have none (cgroup v1 writes "no
// limit" as the largest page-aligned count).
constexpr long long kNoLimitAbove = 1LL << 62;

struct ControlGroupFiles {
    std::string folder;  // the group's folder in the hierarchy's mount
    const char* limit;
    const char* usage;
};

// The memory control groups of this process and those above each one, from
// /proc/self/cgroup: the unified hierarchy (cgroup v2), the memory one (v1).
std::vector<ControlGroupFiles> memoryGroups()
{
    std::vector<ControlGroupFiles> groups;
    const std::optional<std::string> list = readSmallFile("/proc/self/cgroup");
    if (!list)
        return groups;
    std::string_view text = *list;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // "hierarchy-id:controllers:path"
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos)
            continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        std::string path(line.substr(second + 1));
        std::string mount;
        ControlGroupFiles files{{}, nullptr, nullptr};
        if (line.substr(0, first) == "0" && controllers.empty()) {
            for (const char* candidate : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"}) {
                if (::access((std::string(candidate) + "/cgroup.controllers").c_str(), F_OK) == 0) {
                    mount = candidate;
                    break;
                }
            }
            files = {{}, "memory.max", "memory.current"};
        } else if (("," + std::string(controllers) + ",").find(",memory,") != std::string::npos) {
            mount = "/sys/fs/cgroup/memory";
            files = {{}, "memory.limit_in_bytes", "memory.usage_in_bytes"};
        }
        if (mount.empty() || path.empty() || path.front() != '/')
            continue;
        // The group and every one above it, up to the root.
        for (;;) {
            while (path.size() > 1 && path.back() == '/')
                path.pop_back();
            files.folder = mount + (path == "/" ? std::string() : path);
            groups.push_back(files);
            if (path == "/")
                break;
            path.erase(std::max<std::size_t>(path.rfind('/'), 1));
        }
    }
    return groups;
}

}  // namespace

std::optional<long long> meminfoAvailable(std::string_view meminfo)
{
    const std::optional<long long> available = fieldValue(meminfo, "MemAvailable");
    if (!available)
        return std::nullopt;
    return *available + fieldValue(meminfo, "SwapFree").value_or(0);
}

std::optional<long long> controlGroupRoom(std::string_view limit, std::string_view usage, std::string_view stat)
{
    const std::optional<long long> most = parseCount(limit);
    const std::optional<long long> used = parseCount(usage);
    if (!most || !used || *most >= kNoLimitAbove)
        return std::nullopt;
    // cgroup v1 counts the groups below in the usage, and so in the stat's
    // "total_" lines; v2 has only the one form.
    const std::optional<long long> inactive = fieldValue(stat, "total_inactive_file");
    const long long givenBack = std::min(inactive ? *inactive : fieldValue(stat, "inactive_file").value_or(0), *used);
    return std::max(0LL, *most - (*used - givenBack));
}

std::optional<long long> availableMemory()
{
    std::optional<long long> available;
    if (const std::optional<std::string> meminfo = readSmallFile("/proc/meminfo"))
        available = meminfoAvailable(*meminfo);
    for (const ControlGroupFiles& group : memoryGroups()) {
        // Most groups have no limit: their usage is not asked for.
        const std::optional<std::string> limit = readSmallFile(group.folder + "/" + group.limit);
        const std::optional<long long> most = limit ? parseCount(*limit) : std::nullopt;
        if (!most || *most >= kNoLimitAbove)
            continue;
        const std::optional<std::string> usage = readSmallFile(group.folder + "/" + group.usage);
        if (!usage)
            continue;
        const std::string stat = readSmallFile(group.folder + "/memory.stat").value_or(std::string());
        if (const std::optional<long long> room = controlGroupRoom(*limit, *usage, stat))
            available = available ? std::min(*available, *room) : *room;
    }
    return available;
}

bool textFitsInMemory(long long bytes, std::optional<long long> available)
{
    // The line index and the pieces take about a tenth more than the bytes:
    // an eighth is asked for.
    return !available || bytes + bytes / 8 <= *available;
}

bool roomForText(long long bytes, MemoryProbe available)
{
    constexpr long long kAskFrom = 1 << 20;
    return bytes < kAskFrom || !available || textFitsInMemory(bytes, available());
}

}  // namespace kez
