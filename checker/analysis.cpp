#include "checker/analysis.h"

#include "checker/check_run.h"
#include "checker/checker.h"
#include "checker/report_texts.h"
#include "checker/script_lines.h"
#include "checker/vocabulary.h"

namespace kez {

std::string Analysis::parenthesisWarning() const
{
    if (parenthesisCount == 0)
        return {};
    return std::string(report::kUnclosedCount) + std::to_string(parenthesisCount);
}

Analysis analyse(std::string_view text)
{
    CheckRun run(false, true);
    return checkTextWith(run, text);
}

Analysis analyse(const TextSnapshot& text)
{
    CheckRun run(false, true);
    return checkTextWith(run, text);
}

TokenReader::TokenReader(const Analysis& analysis) : m_analysis(analysis) {}

TokenReader::~TokenReader() = default;

std::vector<Token> TokenReader::tokensAt(std::string_view fromLineStart, long long firstLine, long long lineCount)
{
    std::vector<Token> tokens;
    if (lineCount <= 0 || firstLine < 0)
        return tokens;
    if (!m_names || firstLine < m_namesLine) {
        m_names = std::make_unique<Vocabulary>();
        m_nextChange = 0;
    }
    m_nextChange = replayNameChanges(*m_names, m_analysis, m_nextChange, firstLine);
    m_namesLine = firstLine;
    CheckRun run(*m_names, firstLine);
    run.collectTokens(&tokens);
    long long left = lineCount;
    const std::size_t rest = forEachCompleteLine(fromLineStart, [&](std::string_view line) {
        run.checkLine(line);
        return --left > 0;
    });
    if (left > 0)
        run.checkLine(fromLineStart.substr(rest));
    return tokens;
}

std::vector<Token> tokensOfLinesAt(std::string_view fromLineStart, const Analysis& analysis, long long firstLine,
                                   long long lineCount)
{
    return TokenReader(analysis).tokensAt(fromLineStart, firstLine, lineCount);
}

std::vector<Token> tokensOfLines(std::string_view text, const Analysis& analysis, long long firstLine,
                                 long long endLine)
{
    if (firstLine < 0 || endLine <= firstLine)
        return {};
    const std::size_t start = lineStartOffset(text, firstLine);
    if (start >= text.size() && firstLine > lineOfOffset(text, text.size()))
        return {};
    return tokensOfLinesAt(text.substr(start), analysis, firstLine, endLine - firstLine);
}

long long lineOfOffset(std::string_view text, std::size_t offset)
{
    long long line = 0;
    forEachCompleteLine(text.substr(0, std::min(offset, text.size())), [&](std::string_view) {
        ++line;
        return true;
    });
    return line;
}

std::size_t lineStartOffset(std::string_view text, long long line)
{
    if (line <= 0)
        return 0;
    long long left = line;
    std::size_t start = text.size();
    const std::size_t rest = forEachCompleteLine(text, [&](std::string_view) { return --left > 0; });
    if (left == 0)
        start = rest;
    return start;
}

}  // namespace kez
