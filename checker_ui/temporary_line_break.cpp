#include "temporary_line_break.h"

#include <algorithm>

namespace kez {

namespace {

constexpr std::string_view kBreak = "\r\n";

}  // namespace

Selection TemporaryLineBreak::getSel() const
{
    return m_added ? m_sel : m_text.getSel();
}

void TemporaryLineBreak::setSel(int start, int end)
{
    if (!m_added) {
        m_text.setSel(start, end);
        return;
    }
    const int length = m_end + 2;
    if (end < 0)
        end = length;
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    if (start > end)
        std::swap(start, end);
    m_sel = {start, end};
    m_text.setSel(std::min(start, m_end), std::min(end, m_end));
}

void TemporaryLineBreak::replaceSel(std::string_view text, bool canUndo)
{
    if (!canUndo && !m_added && text == kBreak) {
        const Selection sel = m_text.getSel();
        const int end = m_text.textLength();
        if (sel.start == end && sel.end == end) {
            m_added = true;
            m_end = end;
            m_sel = {end + 2, end + 2};
            return;
        }
    }
    if (!canUndo && m_added && text.empty() && m_sel == Selection{m_end, m_end + 2}) {
        m_added = false;
        m_text.setSel(m_end, m_end);
        return;
    }
    // Anything else is a real change: it applies to the text itself, which
    // from then on is read as it is.
    m_added = false;
    m_text.replaceSel(text, canUndo);
}

void TemporaryLineBreak::clearSel()
{
    m_added = false;
    m_text.clearSel();
}

int TemporaryLineBreak::lineFromChar(int index) const
{
    if (!m_added)
        return m_text.lineFromChar(index);
    if (index < 0)
        index = m_sel.start;
    if (index >= m_end + 2)
        return m_text.lineCount();  // the empty line the break opens
    return m_text.lineFromChar(std::min(index, m_end));
}

int TemporaryLineBreak::lineIndex(int line) const
{
    if (!m_added)
        return m_text.lineIndex(line);
    if (line < 0)
        line = lineFromChar(-1);
    const int own = m_text.lineCount();
    if (line == own)
        return m_end + 2;
    if (line > own)
        return -1;
    return m_text.lineIndex(line);
}

int TemporaryLineBreak::lineLength(int index) const
{
    if (!m_added)
        return m_text.lineLength(index);
    if (index < 0)
        index = m_sel.start;
    if (index >= m_end + 2)
        return 0;
    return m_text.lineLength(std::min(index, m_end));
}

int TemporaryLineBreak::lineCount() const
{
    return m_text.lineCount() + (m_added ? 1 : 0);
}

int TemporaryLineBreak::textLength() const
{
    return m_text.textLength() + (m_added ? 2 : 0);
}

std::string TemporaryLineBreak::selectedText() const
{
    std::string text = m_text.selectedText();
    if (m_added && m_sel.end > m_end) {
        const int from = std::max(m_sel.start, m_end) - m_end;
        text.append(kBreak.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(m_sel.end - m_end - from)));
    }
    return text;
}

bool TemporaryLineBreak::findNext(std::string_view what, bool forward, bool matchCase)
{
    m_added = false;
    return m_text.findNext(what, forward, matchCase);
}

}  // namespace kez
