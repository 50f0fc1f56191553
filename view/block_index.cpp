#include "block_index.h"

namespace kez {

int BlockIndex::newNode(int weight)
{
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    int n;
    if (!m_free.empty()) {
        n = m_free.back();
        m_free.pop_back();
    } else {
        n = static_cast<int>(m_left.size());
        m_left.push_back(-1);
        m_right.push_back(-1);
        m_priority.push_back(0);
        m_size.push_back(0);
        m_weight.push_back(0);
        m_sum.push_back(0);
    }
    m_left[n] = m_right[n] = -1;
    m_priority[n] = m_seed;
    m_size[n] = 1;
    m_weight[n] = m_sum[n] = weight;
    return n;
}

void BlockIndex::update(int n)
{
    m_size[n] = 1;
    m_sum[n] = m_weight[n];
    if (const int l = m_left[n]; l >= 0) {
        m_size[n] += m_size[l];
        m_sum[n] += m_sum[l];
    }
    if (const int r = m_right[n]; r >= 0) {
        m_size[n] += m_size[r];
        m_sum[n] += m_sum[r];
    }
}

void BlockIndex::split(int t, int k, int& left, int& right)
{
    // First k blocks to left, the rest to right.
    if (t < 0) {
        left = right = -1;
        return;
    }
    const int leftSize = m_left[t] < 0 ? 0 : m_size[m_left[t]];
    if (k <= leftSize) {
        split(m_left[t], k, left, m_left[t]);
        update(t);
        right = t;
    } else {
        split(m_right[t], k - leftSize - 1, m_right[t], right);
        update(t);
        left = t;
    }
}

int BlockIndex::merge(int a, int b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    if (m_priority[a] > m_priority[b]) {
        m_right[a] = merge(m_right[a], b);
        update(a);
        return a;
    }
    m_left[b] = merge(a, m_left[b]);
    update(b);
    return b;
}

void BlockIndex::freeTree(int t)
{
    std::vector<int> stack;
    if (t >= 0)
        stack.push_back(t);
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        if (m_left[n] >= 0)
            stack.push_back(m_left[n]);
        if (m_right[n] >= 0)
            stack.push_back(m_right[n]);
        m_free.push_back(n);
    }
}

int BlockIndex::build(const std::vector<int>& weights)
{
    // Cartesian tree over random priorities, in linear time: the right spine
    // on a stack.
    std::vector<int> spine;
    for (const int w : weights) {
        const int n = newNode(w);
        int last = -1;
        while (!spine.empty() && m_priority[spine.back()] < m_priority[n]) {
            last = spine.back();
            spine.pop_back();
            if (!spine.empty() && m_priority[spine.back()] < m_priority[n])
                update(last);
        }
        m_left[n] = last;
        if (last >= 0)
            update(last);
        if (!spine.empty())
            m_right[spine.back()] = n;
        spine.push_back(n);
    }
    for (auto it = spine.rbegin(); it != spine.rend(); ++it)
        update(*it);
    return spine.empty() ? -1 : spine.front();
}

void BlockIndex::assign(const std::vector<int>& weights)
{
    m_left.clear();
    m_right.clear();
    m_priority.clear();
    m_size.clear();
    m_weight.clear();
    m_sum.clear();
    m_free.clear();
    m_root = build(weights);
}

void BlockIndex::replace(int first, int count, const std::vector<int>& weights)
{
    int before, rest, middle, after;
    split(m_root, first, before, rest);
    split(rest, count, middle, after);
    freeTree(middle);
    m_root = merge(merge(before, build(weights)), after);
}

BlockIndex::Hit BlockIndex::findByte(int bytePos) const
{
    return find(bytePos, 0);
}

BlockIndex::Hit BlockIndex::findChar(int charPos) const
{
    // A block's characters are its weight less one.
    return find(charPos, 1);
}

BlockIndex::Hit BlockIndex::find(int pos, int lessPerBlock) const
{
    Hit hit;
    int t = m_root;
    int index = 0;
    int start = 0;
    while (t >= 0) {
        const int l = m_left[t];
        const int leftSize = l < 0 ? 0 : m_size[l];
        const int leftLength = l < 0 ? 0 : m_sum[l] - lessPerBlock * leftSize;
        if (pos < start + leftLength) {
            t = l;
            continue;
        }
        // This node's block starts at start + leftLength.
        hit = {index + leftSize, start + leftLength};
        start += leftLength + m_weight[t] - lessPerBlock;
        index += leftSize + 1;
        if (pos < start)
            break;
        t = m_right[t];
    }
    return hit;
}

}  // namespace kez
