#pragma once
// The parentheses of a script line that count, read the way the checker
// reads a line: a double quote opens a string up to the next one or the
// line's end, and ";" outside a string starts a comment. Parentheses in a
// string or a comment do not count.

#include <cstddef>
#include <string_view>

namespace kez {

// Calls parenthesis(offset, opening) for every counted parenthesis of one
// line's content, in order.
template <typename Parenthesis>
void forEachParenthesis(std::string_view line, const Parenthesis& parenthesis)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ';')
            break;
        if (c == '"') {
            const auto close = line.find('"', i + 1);
            if (close == std::string_view::npos)
                break;
            i = close;
        } else if (c == '(' || c == ')') {
            parenthesis(i, c == '(');
        }
    }
}

}  // namespace kez
