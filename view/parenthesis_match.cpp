#include "view/parenthesis_match.h"

#include "language/parentheses.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kez {

namespace {

struct Parenthesis {
    int offset;  // from the line's start
    bool opening;
};

// The counted parentheses of one line's bytes, in order.
std::vector<Parenthesis> parenthesesOf(const std::string& line)
{
    std::vector<Parenthesis> found;
    forEachParenthesis(line, [&](std::size_t offset, bool opening) {
        found.push_back({static_cast<int>(offset), opening});
    });
    return found;
}

// The bytes of line up to end (at most), or nothing when that would pass
// budget, which the read is taken from.
bool readLine(const TextSnapshot& text, int line, int end, int& budget, std::string& out)
{
    const int start = text.lineIndex(line);
    const int stop = std::min(end, start + text.lineLength(start));
    if (stop - start > budget)
        return false;
    budget -= stop - start + 2;
    out = text.text(start, stop);
    return true;
}

// Whether pos is a counted parenthesis; onLine and lineStart are its line's.
bool isCounted(const TextSnapshot& text, int pos, int& budget, std::vector<Parenthesis>& onLine, int& lineStart)
{
    const int line = text.lineFromChar(pos);
    lineStart = text.lineIndex(line);
    std::string bytes;
    if (!readLine(text, line, text.size(), budget, bytes))
        return false;
    onLine = parenthesesOf(bytes);
    for (const Parenthesis& p : onLine)
        if (lineStart + p.offset == pos)
            return true;
    return false;
}

}  // namespace

int parenthesisAtCaret(const TextSnapshot& text, int caret, int limit)
{
    for (const int pos : {caret, caret - 1}) {
        if (pos < 0 || pos >= text.size())
            continue;
        const std::string c = text.text(pos, pos + 1);
        if (c != "(" && c != ")")
            continue;
        int budget = limit;
        std::vector<Parenthesis> onLine;
        int lineStart = 0;
        if (isCounted(text, pos, budget, onLine, lineStart))
            return pos;
    }
    return -1;
}

int matchingParenthesis(const TextSnapshot& text, int pos, int limit)
{
    if (pos < 0 || pos >= text.size())
        return -1;
    int budget = limit;
    std::vector<Parenthesis> onLine;
    int lineStart = 0;
    if (!isCounted(text, pos, budget, onLine, lineStart))
        return -1;
    bool forward = false;
    for (const Parenthesis& p : onLine)
        if (lineStart + p.offset == pos)
            forward = p.opening;
    int line = text.lineFromChar(pos);
    int depth = 0;
    std::string bytes;
    for (bool first = true;; first = false) {
        if (!first) {
            line += forward ? 1 : -1;
            if (line < 0 || line >= text.lineCount() || !readLine(text, line, text.size(), budget, bytes))
                return -1;
            lineStart = text.lineIndex(line);
            onLine = parenthesesOf(bytes);
        }
        const int n = static_cast<int>(onLine.size());
        for (int k = 0; k < n; ++k) {
            const Parenthesis& p = onLine[static_cast<std::size_t>(forward ? k : n - 1 - k)];
            const int at = lineStart + p.offset;
            if (first && (forward ? at <= pos : at >= pos))
                continue;
            if (p.opening == forward)
                ++depth;
            else if (depth == 0)
                return at;
            else
                --depth;
        }
    }
}

}  // namespace kez
