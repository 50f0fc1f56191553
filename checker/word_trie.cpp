#include "word_trie.h"

#include <algorithm>
#include <cstring>

namespace kez {

namespace {

std::uint64_t edgeKey(std::uint32_t parent, unsigned char byte)
{
    return ((static_cast<std::uint64_t>(parent) << 8) | byte) + 1;
}

std::size_t slotOf(std::uint64_t key, std::size_t mask)
{
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 24) & mask;
}

}  // namespace

std::uint32_t WordTrie::EdgeMap::find(std::uint32_t parent, unsigned char byte) const
{
    const std::uint64_t key = edgeKey(parent, byte);
    const std::size_t mask = m_keys.size() - 1;
    for (std::size_t s = slotOf(key, mask);; s = (s + 1) & mask) {
        if (m_keys[s] == key)
            return m_values[s];
        if (m_keys[s] == 0)
            return 0;
    }
}

void WordTrie::EdgeMap::set(std::uint32_t parent, unsigned char byte, std::uint32_t child)
{
    if ((m_used + 1) * 2 > m_keys.size())
        grow();
    const std::uint64_t key = edgeKey(parent, byte);
    const std::size_t mask = m_keys.size() - 1;
    std::size_t s = slotOf(key, mask);
    while (m_keys[s] != 0 && m_keys[s] != key)
        s = (s + 1) & mask;
    if (m_keys[s] == 0) {
        m_keys[s] = key;
        ++m_used;
    }
    m_values[s] = child;
}

void WordTrie::EdgeMap::grow()
{
    std::vector<std::uint64_t> keys(m_keys.size() * 2, 0);
    std::vector<std::uint32_t> values(m_keys.size() * 2, 0);
    const std::size_t mask = keys.size() - 1;
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == 0)
            continue;
        std::size_t s = slotOf(m_keys[i], mask);
        while (keys[s] != 0)
            s = (s + 1) & mask;
        keys[s] = m_keys[i];
        values[s] = m_values[i];
    }
    m_keys.swap(keys);
    m_values.swap(values);
}

WordTrie::WordTrie()
{
    m_nodes.emplace_back();
}

std::uint32_t WordTrie::child(std::uint32_t node, unsigned char byte) const
{
    return node == 0 ? m_rootChildren[byte] : m_edges.find(node, byte);
}

void WordTrie::setChild(std::uint32_t node, unsigned char byte, std::uint32_t child)
{
    if (node == 0)
        m_rootChildren[byte] = child;
    else
        m_edges.set(node, byte, child);
}

std::uint32_t WordTrie::newNode(std::size_t labelOffset, std::size_t labelLength)
{
    m_nodes.push_back({labelOffset, labelLength, -1});
    return static_cast<std::uint32_t>(m_nodes.size() - 1);
}

void WordTrie::insert(std::string_view word, long long index)
{
    std::uint32_t node = 0;
    std::size_t i = 0;
    while (i < word.size()) {
        const auto byte = static_cast<unsigned char>(word[i]);
        const std::uint32_t next = child(node, byte);
        if (next == 0) {
            const std::size_t offset = m_labels.size();
            m_labels.append(word.substr(i));
            const std::uint32_t leaf = newNode(offset, word.size() - i);
            setChild(node, byte, leaf);
            node = leaf;
            i = word.size();
            break;
        }
        const Node edge = m_nodes[next];
        const std::size_t rest = word.size() - i;
        std::size_t common = 0;
        while (common < edge.labelLength && common < rest
               && m_labels[edge.labelOffset + common] == word[i + common])
            ++common;
        if (common < edge.labelLength) {
            // The word leaves (or ends inside) the edge: split it.
            const std::uint32_t middle = newNode(edge.labelOffset, common);
            m_nodes[next].labelOffset += common;
            m_nodes[next].labelLength -= common;
            setChild(node, byte, middle);
            setChild(middle, static_cast<unsigned char>(m_labels[m_nodes[next].labelOffset]), next);
            node = middle;
        } else {
            node = next;
        }
        i += common;
    }
    Node& target = m_nodes[node];
    if (target.entry < 0)
        target.entry = index;
    else
        m_moreEntries[node].push_back(index);
}

std::uint32_t WordTrie::findExact(std::string_view word) const
{
    std::uint32_t node = 0;
    std::size_t i = 0;
    while (i < word.size()) {
        const std::uint32_t next = child(node, static_cast<unsigned char>(word[i]));
        if (next == 0)
            return 0;
        const Node& edge = m_nodes[next];
        if (word.size() - i < edge.labelLength
            || word.compare(i, edge.labelLength, std::string_view(m_labels).substr(edge.labelOffset, edge.labelLength)) != 0)
            return 0;
        i += edge.labelLength;
        node = next;
    }
    return node;
}

void WordTrie::remove(std::string_view word, long long index)
{
    const std::uint32_t node = findExact(word);
    if (node == 0)
        return;
    Node& target = m_nodes[node];
    const auto more = m_moreEntries.find(node);
    if (target.entry == index) {
        if (more == m_moreEntries.end()) {
            target.entry = -1;
            return;
        }
        target.entry = more->second.front();
        more->second.erase(more->second.begin());
    } else if (more != m_moreEntries.end()) {
        auto& list = more->second;
        list.erase(std::remove(list.begin(), list.end(), index), list.end());
    } else {
        return;
    }
    if (more->second.empty())
        m_moreEntries.erase(more);
}

WordTrie::Match WordTrie::longestAt(std::string_view text, std::size_t pos) const
{
    Match best;
    if (pos >= text.size())
        return best;
    const char* const data = text.data();
    const char* const labels = m_labels.data();
    std::size_t depth = 0;
    std::uint32_t node = m_rootChildren[static_cast<unsigned char>(data[pos])];
    while (node != 0) {
        const Node& n = m_nodes[node];
        const std::size_t rest = text.size() - pos - depth;
        if (rest < n.labelLength || std::memcmp(data + pos + depth, labels + n.labelOffset, n.labelLength) != 0)
            break;
        depth += n.labelLength;
        if (n.entry >= 0)
            best = {n.entry, depth};
        if (depth == text.size() - pos)
            break;
        node = m_edges.find(node, static_cast<unsigned char>(data[pos + depth]));
    }
    return best;
}

}  // namespace kez
