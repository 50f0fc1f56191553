#include "textcore/text_buffer.h"

#include <algorithm>

namespace kez {

TextBuffer::TextBuffer(std::string text)
{
    setText(std::move(text));
}

void TextBuffer::setText(std::string text)
{
    m_text = std::move(text);
    m_sel = {};
    rebuildLineStartsFrom(0);
}

void TextBuffer::rebuildLineStartsFrom(std::size_t line)
{
    m_lineStarts.resize(std::max<std::size_t>(line, 1));
    std::size_t from = line == 0 ? 0 : static_cast<std::size_t>(m_lineStarts[line - 1]);
    if (line == 0)
        m_lineStarts[0] = 0;
    for (;;) {
        const auto cr = m_text.find("\r\n", from);
        if (cr == std::string::npos)
            break;
        from = cr + 2;
        m_lineStarts.push_back(static_cast<int>(from));
    }
}

void TextBuffer::setSel(int start, int end)
{
    m_sel = selectionOf(start, end, textLength());
}

void TextBuffer::replaceSel(std::string_view text, bool /*canUndo*/)
{
    // The line containing the selection start is the first whose start may change;
    // one line further back covers a CR before the start that the new text pairs up.
    const int firstLine = std::max(0, lineFromChar(m_sel.start) - 1);
    m_text.replace(static_cast<std::size_t>(m_sel.start), static_cast<std::size_t>(m_sel.end - m_sel.start), text);
    const int caret = m_sel.start + static_cast<int>(text.size());
    m_sel = {caret, caret};
    rebuildLineStartsFrom(static_cast<std::size_t>(firstLine) + 1);
}

int TextBuffer::lineFromChar(int index) const
{
    if (index < 0)
        index = m_sel.start;
    const auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), index);
    return static_cast<int>(it - m_lineStarts.begin()) - 1;
}

int TextBuffer::lineIndex(int line) const
{
    if (line < 0)
        line = lineFromChar(-1);
    if (line >= lineCount())
        return -1;
    return m_lineStarts[static_cast<std::size_t>(line)];
}

int TextBuffer::lineLength(int index) const
{
    const int line = lineFromChar(index);
    const int start = m_lineStarts[static_cast<std::size_t>(line)];
    const int end = line + 1 < lineCount() ? m_lineStarts[static_cast<std::size_t>(line) + 1] - 2 : textLength();
    return end - start;
}

std::string TextBuffer::selectedText() const
{
    return m_text.substr(static_cast<std::size_t>(m_sel.start), static_cast<std::size_t>(m_sel.end - m_sel.start));
}

bool TextBuffer::findNext(std::string_view what, bool forward, bool matchCase)
{
    const int from = forward ? m_sel.end : m_sel.start;
    const int hit = findInText(m_text, what, from, forward, matchCase);
    if (hit < 0)
        return false;
    m_sel = {hit, hit + static_cast<int>(what.size())};
    return true;
}

}  // namespace kez
