#pragma once
// The reports of files checked side by side, written in the order of the
// command line. The file first in that order writes straight through; the
// ones after it keep what they write until their turn, each at most a
// limit: a file that reaches it waits until it is first. Files may start
// only a window ahead of the first unfinished one, so the memory held is
// bounded whatever the reports' length.

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kez::cli {

class OrderedOutput {
public:
    OrderedOutput(std::size_t fileCount, std::size_t window, std::size_t pendingLimit, std::FILE* out,
                  std::FILE* err);
    OrderedOutput(const OrderedOutput&) = delete;
    OrderedOutput& operator=(const OrderedOutput&) = delete;

    // Blocks until file may start.
    void waitToStart(std::size_t file);
    // Writes text to the output, now or in file's turn.
    void write(std::size_t file, std::string_view text);
    // A message for standard error, written after file's output.
    void error(std::size_t file, std::string message);
    // file has written everything.
    void finish(std::size_t file);

private:
    struct Slot {
        std::string pending;
        std::string error;
        bool live = false;  // first in order: writes go straight to the output
        bool done = false;
    };

    void advance();  // with m_mutex held

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Slot> m_slots;
    std::size_t m_first = 0;  // the first unfinished file
    std::size_t m_window;
    std::size_t m_pendingLimit;
    std::FILE* m_out;
    std::FILE* m_err;
};

}  // namespace kez::cli
