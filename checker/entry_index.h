#pragma once
// Words with the lowest index held for each in two forms: the word itself
// (plain) and "-" followed by the word (minus form). An open-addressing hash
// table over the exact texts answers "which entry is exactly this word" in
// one probe, whatever the number of entries.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kez {

class EntryIndex {
public:
    enum Form { Plain = 0, Minus = 1 };
    struct Entries {
        long long index[2] = {-1, -1};  // by Form; -1: none
    };

    EntryIndex();

    static std::uint64_t hashOf(std::string_view word);

    Entries find(std::string_view word) const { return find(word, hashOf(word)); }
    // hash: hashOf(word), for a word looked up in several indexes.
    Entries find(std::string_view word, std::uint64_t hash) const;
    // Holds index (below 2^32 - 1) for word in form unless a lower one is held already.
    void add(std::string_view word, Form form, long long index);
    // Holds index for word in form in place of what was held; -1 forgets it.
    void set(std::string_view word, Form form, long long index);

private:
    static constexpr std::size_t kInlineText = 12;

    static constexpr std::uint32_t kNone = UINT32_MAX;

    // 28 bytes, so that large tables stay small: the high half of the hash,
    // the two indexes, and words up to 12 bytes in the slot (longer ones in
    // m_texts).
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t index[2] = {kNone, kNone};  // by Form
        std::uint32_t length = 0;
        char text[kInlineText] = {};  // the word, or its offset into m_texts
        bool empty() const { return index[0] == kNone && index[1] == kNone; }
    };

    static std::uint32_t tagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
    const char* textOf(const Slot& slot) const;
    std::string_view wordOf(const Slot& slot) const { return {textOf(slot), slot.length}; }
    std::size_t locate(std::string_view word, std::uint64_t hash) const;  // the word's slot, or its empty slot
    void grow();
    void erase(std::size_t slot);

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    std::string m_texts;
};

}  // namespace kez
