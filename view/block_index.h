#pragma once
// The byte length of every block of the edit control, in order, in a
// balanced tree (an implicit treap) with subtree sums, so that the block
// holding a byte position is found in O(log n). Qt's own block tree finds a
// block by character position or by number, but not by their sum, which is
// what a byte position is (each block's characters plus one for the second
// byte of its CR LF).

#include <cstdint>
#include <vector>

namespace kez {

class BlockIndex {
public:
    // The blocks' byte weights (characters of the block, separator included,
    // plus one); replaces everything.
    void assign(const std::vector<int>& weights);
    // Replaces count blocks from first by the given weights.
    void replace(int first, int count, const std::vector<int>& weights);

    int size() const { return m_root < 0 ? 0 : m_size[m_root]; }

    struct Hit {
        int index = 0;  // the block
        int start = 0;  // its first byte (or character)
    };
    // The last block whose first byte is at or before bytePos.
    Hit findByte(int bytePos) const;
    // The last block whose first character is at or before charPos.
    Hit findChar(int charPos) const;

private:
    int newNode(int weight);
    void update(int n);
    void split(int t, int k, int& left, int& right);
    int merge(int a, int b);
    void freeTree(int t);
    int build(const std::vector<int>& weights);
    // The last block starting at or before pos, each block measured as its
    // weight less lessPerBlock.
    Hit find(int pos, int lessPerBlock) const;

    std::vector<int> m_left;
    std::vector<int> m_right;
    std::vector<std::uint32_t> m_priority;
    std::vector<int> m_size;
    std::vector<int> m_weight;
    std::vector<int> m_sum;  // bytes of the subtree
    std::vector<int> m_free;
    int m_root = -1;
    std::uint32_t m_seed = 0x9E3779B9u;
};

}  // namespace kez
