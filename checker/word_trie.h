#pragma once
// A set of words with the longest-match lookup the checker needs: a radix
// tree whose nodes hold the entries (by index) that end there. One word may
// be held several times; the lowest index of a text is the one a lookup
// reports. A lookup costs one step per node on the path, whatever the number
// of words; each inserted word adds at most two nodes and its own bytes.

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
    struct Match {
        long long index = -1;  // -1: no entry stands at the position
        std::size_t length = 0;
        explicit operator bool() const { return index >= 0; }
    };

    WordTrie();

    // Adds word (not empty) as entry index. Indexes must grow from call to call.
    void insert(std::string_view word, long long index);
    // Removes entry index of word; does nothing when it is not there.
    void remove(std::string_view word, long long index);
    // The longest entry that text holds from pos on; among entries of one
    // text the lowest index. No match at or beyond the end of text.
    Match longestAt(std::string_view text, std::size_t pos) const;

    std::size_t nodeCount() const { return m_nodes.size(); }

private:
    struct Node {
        std::size_t labelOffset = 0;  // the edge into this node, in m_labels
        std::size_t labelLength = 0;
        long long entry = -1;  // lowest index of the entries that end here
    };

    // Children of the nodes below the root, keyed by parent and first byte:
    // open addressing, never shrinks.
    class EdgeMap {
    public:
        std::uint32_t find(std::uint32_t parent, unsigned char byte) const;
        void set(std::uint32_t parent, unsigned char byte, std::uint32_t child);

    private:
        void grow();
        std::vector<std::uint64_t> m_keys = std::vector<std::uint64_t>(64, 0);  // 0: empty slot
        std::vector<std::uint32_t> m_values = std::vector<std::uint32_t>(64, 0);
        std::size_t m_used = 0;
    };

    std::uint32_t child(std::uint32_t node, unsigned char byte) const;
    void setChild(std::uint32_t node, unsigned char byte, std::uint32_t child);
    std::uint32_t newNode(std::size_t labelOffset, std::size_t labelLength);
    std::uint32_t findExact(std::string_view word) const;  // 0: not there

    std::vector<Node> m_nodes;  // 0 is the root
    std::string m_labels;
    std::array<std::uint32_t, 256> m_rootChildren{};  // 0: none
    EdgeMap m_edges;
    // Further entries of a node beyond its lowest, ascending; rare.
    std::unordered_map<std::uint32_t, std::vector<long long>> m_moreEntries;
};

}  // namespace kez
