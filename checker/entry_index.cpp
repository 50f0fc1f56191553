#include "checker/entry_index.h"

#include <cstring>
#include <stdexcept>

namespace kez {

EntryIndex::EntryIndex() : m_slots(64) {}

namespace {

std::uint64_t load64(const char* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint64_t load32(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::uint64_t mix(std::uint64_t h)
{
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}

}  // namespace

std::uint64_t EntryIndex::hashOf(std::string_view word)
{
    // Words are short: a few whole-word loads (overlapping at the ends)
    // instead of a loop over bytes, then a final mix so that the low bits,
    // which pick the slot, depend on every byte.
    const char* p = word.data();
    const std::size_t n = word.size();
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(n) * 0xC2B2AE3D27D4EB4Full);
    if (n >= 8) {
        const char* const last = p + n - 8;
        for (; p < last; p += 8)
            h = mix(h ^ load64(p));
        h = mix(h ^ load64(last));
    } else if (n >= 4) {
        h = mix(h ^ ((load32(p) << 32) | load32(p + n - 4)));
    } else if (n > 0) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])); };
        h = mix(h ^ ((byte(0) << 16) | (byte(n / 2) << 8) | byte(n - 1)));
    }
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

const char* EntryIndex::textOf(const Slot& slot) const
{
    if (slot.length <= kInlineText)
        return slot.text;
    std::uint64_t offset;
    std::memcpy(&offset, slot.text, sizeof offset);
    return m_texts.data() + offset;
}

std::size_t EntryIndex::locate(std::string_view word, std::uint64_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t s = static_cast<std::size_t>(hash) & mask;; s = (s + 1) & mask) {
        const Slot& slot = m_slots[s];
        if (slot.empty())
            return s;
        if (slot.tag == tagOf(hash) && slot.length == word.size() && std::memcmp(textOf(slot), word.data(), word.size()) == 0)
            return s;
    }
}

EntryIndex::Entries EntryIndex::find(std::string_view word, std::uint64_t hash) const
{
    const Slot& slot = m_slots[locate(word, hash)];
    Entries entries;
    for (int form = 0; form < 2; ++form)
        if (slot.index[form] != kNone)
            entries.index[form] = slot.index[form];
    return entries;
}

void EntryIndex::add(std::string_view word, Form form, long long index)
{
    if (index < 0 || index >= kNone || word.size() > UINT32_MAX)
        throw std::length_error("too many or too long words");
    const auto value = static_cast<std::uint32_t>(index);
    const std::uint64_t hash = hashOf(word);
    std::size_t s = locate(word, hash);
    if (!m_slots[s].empty()) {
        std::uint32_t& held = m_slots[s].index[form];
        if (held == kNone || value < held)
            held = value;
        return;
    }
    if ((m_used + 1) * 5 > m_slots.size() * 4) {
        grow();
        s = locate(word, hash);
    }
    Slot& slot = m_slots[s];
    slot = Slot{};
    slot.tag = tagOf(hash);
    slot.index[form] = value;
    slot.length = static_cast<std::uint32_t>(word.size());
    if (word.size() <= kInlineText) {
        std::memcpy(slot.text, word.data(), word.size());
    } else {
        const std::uint64_t offset = m_texts.size();
        std::memcpy(slot.text, &offset, sizeof offset);
        m_texts.append(word);
    }
    ++m_used;
}

void EntryIndex::set(std::string_view word, Form form, long long index)
{
    const std::size_t s = locate(word, hashOf(word));
    if (m_slots[s].empty()) {
        if (index >= 0)
            add(word, form, index);
        return;
    }
    if (index >= static_cast<long long>(kNone))
        throw std::length_error("too many words");
    m_slots[s].index[form] = index < 0 ? kNone : static_cast<std::uint32_t>(index);
    if (m_slots[s].empty())
        erase(s);
}

void EntryIndex::erase(std::size_t hole)
{
    // Backward-shift deletion: entries further along the probe run move up
    // into the hole when their home slot allows it.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t next = hole;
    for (;;) {
        next = (next + 1) & mask;
        if (m_slots[next].empty())
            break;
        const std::size_t home = static_cast<std::size_t>(hashOf(wordOf(m_slots[next]))) & mask;
        const bool movable = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
        if (movable) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = Slot{};
    --m_used;
}

void EntryIndex::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.empty())
            continue;
        std::size_t s = static_cast<std::size_t>(hashOf(wordOf(slot))) & mask;
        while (!m_slots[s].empty())
            s = (s + 1) & mask;
        m_slots[s] = slot;
    }
}

}  // namespace kez
