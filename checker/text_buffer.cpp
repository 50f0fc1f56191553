#include "text_buffer.h"

#include <algorithm>
#include <array>

namespace kez {

namespace {

constexpr std::array<unsigned char, 256> makeFoldTable()
{
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = static_cast<unsigned char>(c + 32);
    // Windows-1252 letters above 0x7F: the Latin-1 block and the few in 0x80-0x9F.
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            t[c] = static_cast<unsigned char>(c + 32);
    t[0x8A] = 0x9A;  // S caron
    t[0x8C] = 0x9C;  // OE
    t[0x8E] = 0x9E;  // Z caron
    t[0x9F] = 0xFF;  // Y diaeresis
    return t;
}

constexpr auto kFold = makeFoldTable();

bool matchesAt(std::string_view text, std::size_t pos, std::string_view what, bool matchCase)
{
    if (matchCase)
        return text.compare(pos, what.size(), what) == 0;
    for (std::size_t i = 0; i < what.size(); ++i)
        if (kFold[static_cast<unsigned char>(text[pos + i])] != kFold[static_cast<unsigned char>(what[i])])
            return false;
    return true;
}

// True when pos lies between the CR and the LF of a line break: no position
// of the model's lines, so no occurrence may start or end there.
bool splitsLineBreak(std::string_view text, std::size_t pos)
{
    return pos > 0 && pos < text.size() && text[pos - 1] == '\r' && text[pos] == '\n';
}

bool occurrenceAt(std::string_view text, std::size_t pos, std::string_view what, bool matchCase)
{
    return matchesAt(text, pos, what, matchCase) && !splitsLineBreak(text, pos)
        && !splitsLineBreak(text, pos + what.size());
}

// Occurrence starting in [from, to), searching up or down; -1 if none.
int searchRange(std::string_view text, std::string_view what, int from, int to, bool forward, bool matchCase)
{
    const int last = static_cast<int>(text.size()) - static_cast<int>(what.size());
    to = std::min(to, last + 1);
    if (from >= to)
        return -1;
    if (forward) {
        if (matchCase) {
            const std::string_view range = text.substr(0, to - 1 + what.size());
            for (auto hit = range.find(what, from); hit != std::string_view::npos; hit = range.find(what, hit + 1))
                if (!splitsLineBreak(text, hit) && !splitsLineBreak(text, hit + what.size()))
                    return static_cast<int>(hit);
            return -1;
        }
        for (int p = from; p < to; ++p)
            if (occurrenceAt(text, p, what, matchCase))
                return p;
    } else {
        for (int p = to - 1; p >= from; --p)
            if (occurrenceAt(text, p, what, matchCase))
                return p;
    }
    return -1;
}

}  // namespace

unsigned char foldCase(unsigned char c)
{
    return kFold[c];
}

int findInText(std::string_view text, std::string_view what, int from, bool forward, bool matchCase)
{
    if (what.empty() || what.size() > text.size())
        return -1;
    const int size = static_cast<int>(text.size());
    from = std::clamp(from, 0, size);
    if (forward) {
        const int hit = searchRange(text, what, from, size, true, matchCase);
        return hit >= 0 ? hit : searchRange(text, what, 0, from, true, matchCase);
    }
    const int hit = searchRange(text, what, 0, from, false, matchCase);
    return hit >= 0 ? hit : searchRange(text, what, from, size, false, matchCase);
}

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
