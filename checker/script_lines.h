#pragma once
// How the check cuts a text into lines: a line ends with CR LF (a bare LF
// is part of its line), and what follows the last CR LF is one more line.

#include <cstddef>
#include <cstring>
#include <string_view>

namespace kez {

// Hands every CR LF-terminated line of text, break included, to lineFound
// until it returns false; returns where the rest begins (the last line,
// without a break, when lineFound never said stop).
template <typename LineFound>
std::size_t forEachCompleteLine(std::string_view text, const LineFound& lineFound)
{
    const char* const data = text.data();
    std::size_t start = 0;
    std::size_t from = 0;
    for (;;) {
        const void* lf = from < text.size() ? std::memchr(data + from, '\n', text.size() - from) : nullptr;
        if (!lf)
            return start;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
        from = at + 1;
        if (at == start || data[at - 1] != '\r')
            continue;  // a bare LF is part of the line
        const bool goOn = lineFound(text.substr(start, from - start));
        start = from;
        if (!goOn)
            return start;
    }
}

// Where the line content from pos on ends: at the first CR LF whose LF
// comes after pos, or at the text's end.
inline std::size_t lineContentEnd(std::string_view text, std::size_t pos)
{
    for (std::size_t from = pos;;) {
        const void* lf = from < text.size() ? std::memchr(text.data() + from, '\n', text.size() - from) : nullptr;
        if (!lf)
            return text.size();
        const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data());
        if (at > pos && text[at - 1] == '\r')
            return at - 1;
        from = at + 1;  // a bare LF is part of the line
    }
}

}  // namespace kez
