#include "lsp/open_script.h"

#include "checker/script_lines.h"

#include <algorithm>

namespace kez::lsp {

void OpenScript::replace(std::size_t begin, std::size_t end, std::string_view utf8Text, long long version)
{
    m_document.replace(begin, end, utf8Text);
    m_version = version;
    m_stale = true;
}

void OpenScript::replaceAll(std::string_view utf8Text, long long version)
{
    m_document.replace(0, m_document.bytes().size(), utf8Text);
    m_version = version;
    m_stale = true;
}

void OpenScript::analyse() const
{
    const std::string& text = m_document.bytes();
    m_analysis = kez::analyse(text);
    m_names = DeclaredNames(m_analysis.declarations);
    m_checkLineStarts.assign(1, 0);
    forEachCompleteLine(text, [&](std::string_view line) {
        m_checkLineStarts.push_back(m_checkLineStarts.back() + line.size());
        return true;
    });
    m_stale = false;
    m_analysedOnce = true;
}

const Analysis& OpenScript::analysis() const
{
    if (m_stale)
        analyse();
    return m_analysis;
}

const DeclaredNames& OpenScript::declaredNames() const
{
    if (!m_analysedOnce)
        analyse();
    return m_names;
}

std::size_t OpenScript::checkLineStart(long long line) const
{
    analysis();
    if (line < 0)
        return 0;
    if (line >= static_cast<long long>(m_checkLineStarts.size()))
        return m_document.bytes().size();
    return m_checkLineStarts[static_cast<std::size_t>(line)];
}

OpenScript::ByteRange OpenScript::faultRange(const Fault& fault) const
{
    const std::string& text = m_document.bytes();
    const std::size_t start = checkLineStart(fault.line - 1);
    std::size_t end = checkLineStart(fault.line);
    if (end >= start + 2 && end <= text.size() && text.compare(end - 2, 2, "\r\n") == 0 && fault.line < static_cast<long long>(m_checkLineStarts.size()))
        end -= 2;
    if (!fault.hasWord())
        return {start, std::max(start, end)};
    const std::size_t b = std::min(start + fault.wordBegin, text.size());
    const std::size_t e = std::min(start + fault.wordEnd, text.size());
    return {b, std::max(b, e)};
}

}  // namespace kez::lsp
