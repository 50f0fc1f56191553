#include "ordered_output.h"

namespace kez::cli {

OrderedOutput::OrderedOutput(std::size_t fileCount, std::size_t window, std::size_t pendingLimit, std::FILE* out,
                             std::FILE* err)
    : m_slots(fileCount), m_window(window < 1 ? 1 : window), m_pendingLimit(pendingLimit), m_out(out), m_err(err)
{
    if (!m_slots.empty())
        m_slots.front().live = true;
}

void OrderedOutput::waitToStart(std::size_t file)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return file < m_first + m_window; });
}

void OrderedOutput::write(std::size_t file, std::string_view text)
{
    std::unique_lock lock(m_mutex);
    Slot& slot = m_slots[file];
    m_changed.wait(lock, [&] { return slot.live || slot.pending.size() < m_pendingLimit; });
    if (slot.live) {
        // Only the live file writes to the output until it finishes, and
        // live never ends before that: no lock needed for the write.
        lock.unlock();
        std::fwrite(text.data(), 1, text.size(), m_out);
        return;
    }
    slot.pending.append(text);
}

void OrderedOutput::error(std::size_t file, std::string message)
{
    const std::lock_guard lock(m_mutex);
    m_slots[file].error += message;
}

void OrderedOutput::finish(std::size_t file)
{
    const std::lock_guard lock(m_mutex);
    m_slots[file].done = true;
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
        std::string().swap(next.pending);
        next.live = true;
    }
    if (moved)
        m_changed.notify_all();
}

}  // namespace kez::cli
