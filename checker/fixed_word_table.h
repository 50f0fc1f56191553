#pragma once
// The words of a fixed list by first byte and length: a word's few
// candidates are found with two array reads and compared in full. For the
// lists that never change (the function names and the fixed reserved words),
// this answers "which entry is exactly this word" without hashing.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kez {

class FixedWordTable {
public:
    template <std::size_t N>
    explicit FixedWordTable(const std::array<std::string_view, N>& words)
        : m_words(words.begin(), words.end()), m_next(N, -1)
    {
        m_first.fill(-1);
        // Backwards, so that each bucket lists its words in index order.
        for (std::size_t i = N; i-- > 0;) {
            const std::string_view w = words[i];
            if (w.empty() || w.size() > kMaxLength)
                continue;
            int16_t& head = m_first[bucketOf(w)];
            m_next[i] = head;
            head = static_cast<int16_t>(i);
        }
    }

    // The lowest index of an entry that is exactly word, or -1.
    int find(std::string_view word) const
    {
        if (word.empty() || word.size() > kMaxLength)
            return -1;
        for (int i = m_first[bucketOf(word)]; i >= 0; i = m_next[static_cast<std::size_t>(i)])
            if (sameBytes(m_words[static_cast<std::size_t>(i)].data(), word.data(), word.size()))
                return i;
        return -1;
    }

private:
    static constexpr std::size_t kMaxLength = 32;  // longer words are in no fixed list

    // The words are short: a plain loop beats a call to memcmp.
    static bool sameBytes(const char* a, const char* b, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    static std::size_t bucketOf(std::string_view w)
    {
        return static_cast<unsigned char>(w[0]) * (kMaxLength + 1) + w.size();
    }

    std::vector<std::string_view> m_words;
    std::vector<int16_t> m_next;
    std::array<int16_t, 256 * (kMaxLength + 1)> m_first{};
};

}  // namespace kez
