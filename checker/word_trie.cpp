#include "checker/word_trie.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kez {

namespace {

std::size_t slotOf(std::uint32_t parent, unsigned char byte, std::size_t mask)
{
    const std::uint64_t key = (static_cast<std::uint64_t>(parent) << 8) | byte;
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

std::uint64_t moreKey(std::uint32_t node, WordTrie::Form form)
{
    return (static_cast<std::uint64_t>(node) << 1) | static_cast<std::uint64_t>(form);
}

}  // namespace

WordTrie::WordTrie() : m_slots(64) {}

const char* WordTrie::labelOf(const Slot& slot) const
{
    if (slot.labelLength <= kInlineLabel)
        return slot.label;
    std::uint64_t offset;
    std::memcpy(&offset, slot.label, sizeof offset);
    return m_labels.data() + offset;
}

void WordTrie::setLabel(Slot& slot, const char* bytes, std::size_t length, std::size_t poolOffset)
{
    slot.labelLength = length;
    slot.byte = static_cast<unsigned char>(bytes[0]);
    if (length <= kInlineLabel) {
        std::memset(slot.label, 0, kInlineLabel);
        std::memcpy(slot.label, bytes, length);
    } else {
        const std::uint64_t offset = poolOffset;
        std::memcpy(slot.label, &offset, sizeof offset);
    }
}

const WordTrie::Slot* WordTrie::findSlot(std::uint32_t parent, unsigned char byte) const
{
    if (parent == 0)
        return m_root[byte].node != 0 ? &m_root[byte] : nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t s = slotOf(parent, byte, mask);; s = (s + 1) & mask) {
        const Slot& slot = m_slots[s];
        if (slot.node == 0)
            return nullptr;
        if (slot.parent == parent && slot.byte == byte)
            return &slot;
    }
}

WordTrie::Slot* WordTrie::findSlot(std::uint32_t parent, unsigned char byte)
{
    return const_cast<Slot*>(static_cast<const WordTrie*>(this)->findSlot(parent, byte));
}

WordTrie::Slot& WordTrie::newSlot(std::uint32_t parent, unsigned char byte)
{
    if ((m_used + 1) * 2 > m_slots.size())
        grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t s = slotOf(parent, byte, mask);
    while (m_slots[s].node != 0)
        s = (s + 1) & mask;
    ++m_used;
    m_slots[s].parent = parent;
    return m_slots[s];
}

void WordTrie::grow()
{
    std::vector<Slot> slots(m_slots.size() * 2);
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : m_slots) {
        if (slot.node == 0)
            continue;
        std::size_t s = slotOf(slot.parent, slot.byte, mask);
        while (slots[s].node != 0)
            s = (s + 1) & mask;
        slots[s] = slot;
    }
    m_slots.swap(slots);
}

void WordTrie::insert(std::string_view word, long long index, Form form)
{
    if (word.empty())
        return;
    // The slot that leads to node is found again by its key at the end: a
    // table that grows on the way moves the slots.
    std::uint32_t parent = 0;
    unsigned char edgeByte = 0;
    std::uint32_t node = 0;
    std::size_t i = 0;
    while (i < word.size()) {
        const auto byte = static_cast<unsigned char>(word[i]);
        Slot* edge = findSlot(node, byte);
        if (m_nodeCount == UINT32_MAX)
            throw std::length_error("word list too large");
        if (!edge) {
            const std::size_t rest = word.size() - i;
            const std::size_t offset = m_labels.size();
            if (rest > kInlineLabel)
                m_labels.append(word.substr(i));
            Slot& leaf = node == 0 ? m_root[byte] : newSlot(node, byte);
            leaf.parent = node;
            leaf.node = m_nodeCount++;
            setLabel(leaf, word.data() + i, rest, offset);
            parent = node;
            edgeByte = byte;
            node = leaf.node;
            break;
        }
        const std::size_t length = edge->labelLength;
        const std::string_view label(labelOf(*edge), length);
        const std::size_t rest = word.size() - i;
        std::size_t common = 0;
        while (common < length && common < rest && label[common] == word[i + common])
            ++common;
        parent = node;
        edgeByte = byte;
        i += common;
        if (common == length) {
            node = edge->node;
            continue;
        }
        // The word leaves (or ends inside) the edge: a middle node takes the
        // common part in the edge's slot, the old child hangs below it.
        std::uint64_t poolOffset = 0;
        if (length > kInlineLabel)
            std::memcpy(&poolOffset, edge->label, sizeof poolOffset);
        const std::string moved(label);  // the label may live in the slot itself
        const Slot child = *edge;
        edge->node = m_nodeCount++;
        edge->entries[0] = edge->entries[1] = -1;
        setLabel(*edge, moved.data(), common, poolOffset);
        node = edge->node;
        Slot& below = newSlot(node, static_cast<unsigned char>(moved[common]));
        below.node = child.node;
        below.entries[0] = child.entries[0];
        below.entries[1] = child.entries[1];
        setLabel(below, moved.data() + common, length - common, poolOffset + common);
    }
    Slot& target = *findSlot(parent, edgeByte);
    long long& lowest = target.entries[static_cast<int>(form)];
    if (lowest < 0)
        lowest = index;
    else
        m_moreEntries[moreKey(target.node, form)].push_back(index);
}

long long WordTrie::lowestOf(std::string_view word, Form form, long long from) const
{
    const Slot* slot = findExact(word);
    if (!slot || slot->entries[static_cast<int>(form)] < 0)
        return -1;
    if (slot->entries[static_cast<int>(form)] >= from)
        return slot->entries[static_cast<int>(form)];
    const auto more = m_moreEntries.find(moreKey(slot->node, form));
    if (more == m_moreEntries.end())
        return -1;
    const auto it = std::lower_bound(more->second.begin(), more->second.end(), from);
    return it == more->second.end() ? -1 : *it;
}

const WordTrie::Slot* WordTrie::findExact(std::string_view word) const
{
    std::uint32_t node = 0;
    std::size_t i = 0;
    const Slot* edge = nullptr;
    while (i < word.size()) {
        edge = findSlot(node, static_cast<unsigned char>(word[i]));
        if (!edge)
            return nullptr;
        const std::size_t length = edge->labelLength;
        if (word.size() - i < length || std::memcmp(word.data() + i, labelOf(*edge), length) != 0)
            return nullptr;
        i += length;
        node = edge->node;
    }
    return edge;
}

void WordTrie::remove(std::string_view word, long long index, Form form)
{
    Slot* target = findExact(word);
    if (!target)
        return;
    long long& lowest = target->entries[static_cast<int>(form)];
    const auto more = m_moreEntries.find(moreKey(target->node, form));
    if (lowest == index) {
        if (more == m_moreEntries.end()) {
            lowest = -1;
            return;
        }
        lowest = more->second.front();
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

WordTrie::Walk WordTrie::walk(std::string_view text, std::size_t start, Form form) const
{
    Walk best;
    const char* const data = text.data() + start;
    const std::size_t size = text.size() - start;
    const int which = static_cast<int>(form);
    const Slot* slot = &m_root[static_cast<unsigned char>(data[0])];
    if (slot->node == 0)
        return best;
    std::size_t depth = 0;
    for (;;) {
        const std::size_t length = slot->labelLength;
        if (size - depth < length)
            break;
        if (length <= kInlineLabel && size - depth >= kInlineLabel) {
            // Short labels: one 8-byte comparison, masked to the label.
            std::uint64_t have;
            std::uint64_t want;
            std::memcpy(&have, data + depth, sizeof have);
            std::memcpy(&want, slot->label, sizeof want);
            const std::uint64_t mask = length == kInlineLabel ? ~0ull : (1ull << (8 * length)) - 1;
            if (((have ^ want) & mask) != 0)
                break;
        } else if (std::memcmp(data + depth, labelOf(*slot), length) != 0) {
            break;
        }
        depth += length;
        if (slot->entries[which] >= 0)
            best = {slot->entries[which], depth};
        if (depth == size)
            break;
        slot = findSlot(slot->node, static_cast<unsigned char>(data[depth]));
        if (!slot)
            break;
    }
    return best;
}

WordTrie::Match WordTrie::longestAt(std::string_view text, std::size_t pos) const
{
    if (pos >= text.size())
        return {};
    const Walk plain = walk(text, pos, Form::Plain);
    Match best{plain.index, plain.length, Form::Plain};
    if (text[pos] == '-' && pos + 1 < text.size()) {
        const Walk minus = walk(text, pos + 1, Form::Minus);
        if (minus.index >= 0
            && (best.index < 0 || minus.length + 1 > best.length
                || (minus.length + 1 == best.length && minus.index < best.index)))
            best = {minus.index, minus.length + 1, Form::Minus};
    }
    return best;
}

}  // namespace kez
