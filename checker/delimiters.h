#pragma once
// The bytes that end a word: space, tab, "(", ")" and the double quote. CR
// and LF are not among them; the scanner treats them as ordinary characters,
// and a semicolon ends nothing inside a word.

#include <array>
#include <cstddef>
#include <string_view>

namespace kez {

inline constexpr std::array<bool, 256> kDelimiters = [] {
    std::array<bool, 256> d{};
    d[' '] = d['\t'] = d['('] = d[')'] = d['"'] = true;
    return d;
}();

inline bool isDelimiter(char c)
{
    return kDelimiters[static_cast<unsigned char>(c)];
}

// The end of the word that starts at pos: the next delimiter, or the end of text.
inline std::size_t wordEndAt(std::string_view text, std::size_t pos)
{
    const std::size_t size = text.size();
    const char* const data = text.data();
    while (pos < size && !kDelimiters[static_cast<unsigned char>(data[pos])])
        ++pos;
    return pos;
}

}  // namespace kez
