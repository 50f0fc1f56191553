#include "cli/ordered_output.h"

namespace kez::cli {

OrderedOutput::OrderedOutput(std::size_t fileCount, std::size_t pendingBudget, std::FILE* out, std::FILE* err)
    : m_slots(fileCount), m_pendingBudget(pendingBudget), m_out(out), m_err(err)
{
    if (!m_slots.empty())
        m_slots.front().live = true;
}

void OrderedOutput::put(std::unique_lock<std::mutex>& lock, std::size_t file, std::string_view text)
{
    Slot& slot = m_slots[file];
    if (!slot.live && m_pending + text.size() > m_pendingBudget && m_pending > 0) {
        ++m_waiting;
        m_turn.wait(lock, [&] { return slot.live || m_pending + text.size() <= m_pendingBudget; });
        --m_waiting;
    }
    if (slot.live) {
        // Only the live file writes to the output until it finishes, and
        // live never ends before that.
        std::fwrite(text.data(), 1, text.size(), m_out);
        return;
    }
    slot.pending.append(text);
    m_pending += text.size();
}

std::unique_lock<std::mutex> OrderedOutput::acquire()
{
    constexpr int kTries = 200;
    for (int i = 0; i < kTries; ++i) {
        if (m_mutex.try_lock())
            return std::unique_lock(m_mutex, std::adopt_lock);
    }
    return std::unique_lock(m_mutex);
}

void OrderedOutput::write(std::size_t file, std::string_view text)
{
    std::unique_lock held = acquire();
    put(held, file, text);
}

void OrderedOutput::error(std::size_t file, std::string message)
{
    const std::unique_lock held = acquire();
    m_slots[file].error += message;
}

void OrderedOutput::finish(std::size_t file, std::string text)
{
    std::unique_lock held = acquire();
    Slot& slot = m_slots[file];
    if (!slot.live && slot.pending.empty() && m_pending + text.size() <= m_pendingBudget) {
        m_pending += text.size();
        slot.pending.swap(text);
    } else if (!text.empty()) {
        put(held, file, text);
    }
    slot.done = true;
    advance();
}

void OrderedOutput::advance()
{
    bool moved = false;
    while (m_first < m_slots.size() && m_slots[m_first].done) {
        Slot& done = m_slots[m_first];
        if (!done.error.empty()) {
            std::fflush(m_out);
            std::fwrite(done.error.data(), 1, done.error.size(), m_err);
        }
        done = Slot();
        moved = true;
        if (++m_first == m_slots.size())
            break;
        Slot& next = m_slots[m_first];
        std::fwrite(next.pending.data(), 1, next.pending.size(), m_out);
        m_pending -= next.pending.size();
        std::string().swap(next.pending);
        next.live = true;
    }
    if (moved && m_waiting > 0)
        m_turn.notify_all();
}

}  // namespace kez::cli
