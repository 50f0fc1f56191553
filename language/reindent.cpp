#include "language/reindent.h"

#include "checker/script_lines.h"
#include "language/parentheses.h"

namespace kez {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Opening minus closing parentheses of one line's content.
long long parenthesisBalance(std::string_view line)
{
    long long balance = 0;
    forEachParenthesis(line, [&](std::size_t, bool opening) { balance += opening ? 1 : -1; });
    return balance;
}

}  // namespace

std::vector<IndentEdit> reindentEdits(std::string_view text, int firstLine, int lastLine)
{
    std::vector<IndentEdit> edits;
    long long open = 0;
    std::size_t start = 0;
    for (int line = 0;; ++line) {
        if (lastLine >= 0 && line > lastLine)
            break;
        const std::size_t end = lineContentEnd(text, start);
        const std::string_view content = text.substr(start, end - start);
        if (line >= firstLine) {
            std::size_t blanks = 0;
            while (blanks < content.size() && isBlank(content[blanks]))
                ++blanks;
            long long tabs = open;
            if (blanks == content.size())
                tabs = 0;  // nothing but blanks: left empty
            else if (content[blanks] == ')')
                --tabs;
            if (tabs < 0)
                tabs = 0;
            const bool same = static_cast<long long>(blanks) == tabs
                && content.find_first_not_of('\t') >= blanks;
            if (!same)
                edits.push_back({static_cast<int>(start), static_cast<int>(blanks), static_cast<int>(tabs)});
        }
        open += parenthesisBalance(content);
        if (end == text.size())
            break;
        start = end + 2;
    }
    return edits;
}

std::string applyIndentEdits(std::string_view text, const std::vector<IndentEdit>& edits)
{
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (const IndentEdit& e : edits) {
        const auto start = static_cast<std::size_t>(e.start);
        out.append(text.substr(from, start - from));
        out.append(static_cast<std::size_t>(e.indentTabs), '\t');
        from = start + static_cast<std::size_t>(e.length);
    }
    out.append(text.substr(from));
    return out;
}

std::string reindent(std::string_view text)
{
    return applyIndentEdits(text, reindentEdits(text));
}

int unbalancedParenthesis(std::string_view text)
{
    std::vector<std::size_t> open;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = lineContentEnd(text, start);
        bool closedTooMany = false;
        std::size_t at = 0;
        forEachParenthesis(text.substr(start, end - start), [&](std::size_t i, bool opening) {
            if (closedTooMany)
                return;
            if (opening) {
                open.push_back(start + i);
            } else if (open.empty()) {
                closedTooMany = true;
                at = start + i;
            } else {
                open.pop_back();
            }
        });
        if (closedTooMany)
            return static_cast<int>(at);
        if (end == text.size())
            break;
        start = end + 2;
    }
    return open.empty() ? -1 : static_cast<int>(open.front());
}

}  // namespace kez
