#pragma once
// The reports of files checked side by side, written in the order of the
// command line. The file first in that order writes straight through; the
// ones after it keep what they write until their turn, all of them together
// at most a budget of bytes: a file that would go beyond it waits until it
// is first. So the memory held is bounded whatever the reports' length.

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
    OrderedOutput(std::size_t fileCount, std::size_t pendingBudget, std::FILE* out, std::FILE* err);
    OrderedOutput(const OrderedOutput&) = delete;
    OrderedOutput& operator=(const OrderedOutput&) = delete;

    // Writes text to the output, now or in file's turn.
    void write(std::size_t file, std::string_view text);
    // A message for standard error, written after file's output.
    void error(std::size_t file, std::string message);
    // file has written everything, last of all text; text's memory is taken
    // over as it is rather than copied while the others wait.
    void finish(std::size_t file, std::string text = {});

private:
    struct Slot {
        std::string pending;
        std::string error;
        bool live = false;  // first in order: writes go straight to the output
        bool done = false;
    };

    // Keeps text for file, or writes it when file is live; with m_mutex held
    // by lock, which a wait for the budget lets go of.
    void put(std::unique_lock<std::mutex>& lock, std::size_t file, std::string_view text);
    void advance();  // with m_mutex held
    // m_mutex, after trying for it a little before sleeping: it is held for
    // the copy of a short report at a time, far less than a sleep and a
    // wake take, and files that finish at the same moment would otherwise
    // put their threads to sleep one after another.
    std::unique_lock<std::mutex> acquire();

    std::mutex m_mutex;
    std::condition_variable m_turn;  // a file became live
    std::size_t m_waiting = 0;       // threads waiting on m_turn
    std::vector<Slot> m_slots;
    std::size_t m_first = 0;  // the first unfinished file
    std::size_t m_pending = 0;
    std::size_t m_pendingBudget;
    std::FILE* m_out;
    std::FILE* m_err;
};

}  // namespace kez::cli
