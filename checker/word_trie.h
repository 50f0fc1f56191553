#pragma once
// A set of words with the longest-match lookup the checker needs: a radix
// tree whose nodes hold the entries (by index) that end there. Besides its
// plain entries a node may hold minus-form entries, whose text is "-" and
// the node's word: a declared name and its minus form then share one path.
// One text may be held several times; a lookup reports its lowest index.
//
// A lookup costs one step per node on its path, whatever the number of
// words; each step reads one slot (edge, label and entries together). Each
// inserted word adds at most two nodes; labels up to 8 bytes live in the slot.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kez {

class WordTrie {
public:
    enum class Form : std::uint8_t { Plain, Minus };

    struct Match {
        long long index = -1;  // -1: no entry stands at the position
        std::size_t length = 0;
        Form form = Form::Plain;
        explicit operator bool() const { return index >= 0; }
    };

    WordTrie();

    // Adds word (not empty) as entry index; with Form::Minus the entry's
    // text is "-" followed by word. Indexes must grow from call to call.
    void insert(std::string_view word, long long index, Form form = Form::Plain);
    // Removes entry index of word in that form; does nothing when it is not there.
    void remove(std::string_view word, long long index, Form form = Form::Plain);
    // The longest entry that text holds from pos on; among entries of one
    // text the lowest index. No match at or beyond the end of text.
    Match longestAt(std::string_view text, std::size_t pos) const;
    // The lowest index of at least from held for word in that form, or -1.
    long long lowestOf(std::string_view word, Form form, long long from = 0) const;

private:
    static constexpr std::size_t kInlineLabel = 8;

    // An edge and the node it leads to. An empty slot has node 0.
    struct Slot {
        char label[kInlineLabel] = {};  // the label, or its offset into m_labels when longer
        std::uint64_t labelLength = 0;
        std::uint32_t parent = 0;
        unsigned char byte = 0;  // the label's first byte: with parent, the slot's key
        std::uint32_t node = 0;  // after byte: the padding before entries holds it
        long long entries[2] = {-1, -1};  // lowest plain and minus-form index ending here
    };

    struct Walk {
        long long index = -1;
        std::size_t length = 0;
    };

    const char* labelOf(const Slot& slot) const;
    Walk walk(std::string_view text, std::size_t start, Form form) const;
    const Slot* findSlot(std::uint32_t parent, unsigned char byte) const;
    Slot* findSlot(std::uint32_t parent, unsigned char byte);
    Slot& newSlot(std::uint32_t parent, unsigned char byte);  // adds an edge (not for the root)
    const Slot* findExact(std::string_view word) const;
    Slot* findExact(std::string_view word)
    {
        return const_cast<Slot*>(static_cast<const WordTrie*>(this)->findExact(word));
    }
    void setLabel(Slot& slot, const char* bytes, std::size_t length, std::size_t poolOffset);
    void grow();

    std::array<Slot, 256> m_root;  // the root's edges, by first byte
    std::vector<Slot> m_slots;     // the other edges, open addressing on (parent, first byte)
    std::size_t m_used = 0;
    std::uint32_t m_nodeCount = 1;  // 0 is the root
    std::string m_labels;
    // Further entries of a node beyond its lowest, ascending, by node * 2 + form; rare.
    std::unordered_map<std::uint64_t, std::vector<long long>> m_moreEntries;
};

}  // namespace kez
