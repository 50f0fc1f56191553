#include "checker_ui/check_run_text.h"

#include <algorithm>

namespace kez {

namespace {

constexpr std::string_view kBreak = "\r\n";

}  // namespace

CheckRunText::CheckRunText(EditOperations& view, RangeReader readRange, std::optional<TextSnapshot> whole)
    : m_view(view), m_readRange(std::move(readRange)), m_whole(std::move(whole)), m_sel(view.getSel())
{
}

std::optional<TextSnapshot> CheckRunText::wholeText() const
{
    if (m_added)
        return std::nullopt;
    return m_whole ? m_whole : m_view.wholeText();
}

Selection CheckRunText::onView(Selection sel) const
{
    if (!m_added)
        return sel;
    return {std::min(sel.start, m_end), std::min(sel.end, m_end)};
}

void CheckRunText::takeViewState()
{
    m_added = false;
    m_pending = m_scroll = false;
    m_sel = m_view.getSel();
}

void CheckRunText::flush()
{
    if (!m_pending)
        return;
    if (m_scroll) {
        const Selection to = onView(m_scrollTo);
        m_view.setSel(to.start, to.end);
        m_view.scrollCaret();
    }
    const Selection sel = onView(m_sel);
    if (!m_scroll || !(sel == onView(m_scrollTo)))
        m_view.setSel(sel.start, sel.end);
    m_pending = m_scroll = false;
}

void CheckRunText::setSel(int start, int end)
{
    m_sel = selectionOf(start, end, textLength());
    m_pending = true;
}

void CheckRunText::scrollCaret()
{
    m_scroll = m_pending = true;
    m_scrollTo = m_sel;
}

void CheckRunText::replaceSel(std::string_view text, bool canUndo)
{
    if (!canUndo && !m_added && text == kBreak) {
        const int end = m_view.textLength();
        if (m_sel == Selection{end, end}) {
            m_added = true;
            m_end = end;
            m_sel = {end + 2, end + 2};
            m_pending = true;
            return;
        }
    }
    if (!canUndo && m_added && text.empty() && m_sel == Selection{m_end, m_end + 2}) {
        m_added = false;
        m_sel = {m_end, m_end};
        m_pending = true;
        return;
    }
    // Anything else is a real change of the view's text, which from then on
    // is read as it is.
    m_added = false;
    flush();
    m_view.replaceSel(text, canUndo);
    takeViewState();
}

void CheckRunText::clearSel()
{
    m_added = false;
    flush();
    m_view.clearSel();
    takeViewState();
}

bool CheckRunText::findNext(std::string_view what, bool forward, bool matchCase)
{
    m_added = false;
    flush();
    const bool found = m_view.findNext(what, forward, matchCase);
    takeViewState();
    return found;
}

int CheckRunText::lineFromChar(int index) const
{
    if (index < 0)
        index = m_sel.start;
    if (m_added && index >= m_end + 2)
        return m_view.lineCount();  // the empty line the break opens
    return m_view.lineFromChar(m_added ? std::min(index, m_end) : index);
}

int CheckRunText::lineIndex(int line) const
{
    if (line < 0)
        line = lineFromChar(-1);
    if (!m_added)
        return m_view.lineIndex(line);
    const int own = m_view.lineCount();
    if (line == own)
        return m_end + 2;
    if (line > own)
        return -1;
    return m_view.lineIndex(line);
}

int CheckRunText::lineLength(int index) const
{
    if (index < 0)
        index = m_sel.start;
    if (m_added && index >= m_end + 2)
        return 0;
    return m_view.lineLength(m_added ? std::min(index, m_end) : index);
}

int CheckRunText::lineCount() const
{
    return m_view.lineCount() + (m_added ? 1 : 0);
}

int CheckRunText::textLength() const
{
    return m_view.textLength() + (m_added ? 2 : 0);
}

std::string CheckRunText::selectedText() const
{
    const Selection own = onView(m_sel);
    std::string text;
    if (own.start < own.end) {
        if (m_readRange) {
            text = m_readRange(own.start, own.end);
        } else {
            auto* self = const_cast<CheckRunText*>(this);
            m_view.setSel(own.start, own.end);
            self->m_pending = true;  // the view's selection is to be set again
            text = m_view.selectedText();
        }
    }
    if (m_added && m_sel.end > m_end) {
        const int from = std::max(m_sel.start, m_end) - m_end;
        text.append(kBreak.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(m_sel.end - m_end - from)));
    }
    return text;
}

}  // namespace kez
