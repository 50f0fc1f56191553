#pragma once
// Running out of memory as a process inside a limited control group does:
// with overcommit, memory is promised whatever the amount, and a process
// that writes more than its group's limit is ended by the kernel (SIGKILL).
// Making a group needs root and a memory controller; tests skip without.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kez::test {

// A memory control group of its own for a child process, limited to a
// number of bytes; none where it cannot be made (not root, no memory
// controller, or a unified hierarchy that keeps processes out of inner
// groups).
class MemoryControlGroup {
public:
    explicit MemoryControlGroup(long long limit) : m_limit(limit)
    {
        std::ifstream list("/proc/self/cgroup");
        std::string line;
        while (std::getline(list, line)) {
            const std::size_t first = line.find(':');
            const std::size_t second = line.find(':', first + 1);
            if (second == std::string::npos)
                continue;
            const std::string controllers = "," + line.substr(first + 1, second - first - 1) + ",";
            const std::string path = line.substr(second + 1);
            const std::string name = "/kez-test-" + std::to_string(::getpid());
            if (controllers.find(",memory,") != std::string::npos) {
                if (make("/sys/fs/cgroup/memory" + (path == "/" ? "" : path) + name, "memory.limit_in_bytes", limit))
                    return;
            } else if (line.compare(0, 3, "0::") == 0 && path == "/") {
                // Only the root of the unified hierarchy may hold processes
                // beside groups that limit memory.
                for (const char* mount : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"}) {
                    writeFile(std::string(mount) + "/cgroup.subtree_control", "+memory");
                    if (make(mount + name, "memory.max", limit))
                        return;
                }
            }
        }
    }
    MemoryControlGroup(const MemoryControlGroup&) = delete;
    MemoryControlGroup& operator=(const MemoryControlGroup&) = delete;
    ~MemoryControlGroup()
    {
        if (!m_folder.empty())
            ::rmdir(m_folder.c_str());
    }
    bool made() const { return !m_folder.empty(); }

    // Whether a child that writes three times the limit is ended for it, as
    // the group is there for (swap, for one, would take the excess instead).
    bool endsProcessesPastItsLimit() const
    {
        const long long limit = m_limit;
        const int status = runInside([limit] {
            const auto size = static_cast<std::size_t>(3 * limit);
            volatile char* bytes = new char[size];
            for (std::size_t at = 0; at < size; at += 4096)
                bytes[at] = 1;
            return 0;
        });
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Runs work in a child process inside the group; its wait status.
    template <typename Work>
    int runInside(const Work& work) const
    {
        const pid_t child = ::fork();
        if (child == 0) {
            if (!writeFile(m_folder + "/cgroup.procs", std::to_string(::getpid())))
                ::_exit(99);
            ::_exit(work());
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }

private:
    static bool writeFile(const std::string& path, const std::string& text)
    {
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f)
            return false;
        const bool written = std::fputs(text.c_str(), f) >= 0;
        return std::fclose(f) == 0 && written;
    }
    bool make(const std::string& folder, const char* limitFile, long long limit)
    {
        if (::mkdir(folder.c_str(), 0755) != 0)
            return false;
        if (!writeFile(folder + "/" + limitFile, std::to_string(limit))) {
            ::rmdir(folder.c_str());
            return false;
        }
        m_folder = folder;
        return true;
    }

    long long m_limit;
    std::string m_folder;
};

}  // namespace kez::test
