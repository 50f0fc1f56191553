#include "textcore/document_editor.h"

#include <algorithm>

namespace kez {

DocumentEditor::DocumentEditor()
{
    m_listener = m_doc.addChangeListener([this](const TextDocument::Change& change) { onChange(change); });
}

DocumentEditor::~DocumentEditor()
{
    m_doc.removeChangeListener(m_listener);
}

int DocumentEditor::outsideLineBreak(int pos) const
{
    const TextSnapshot& text = m_doc.text();
    return pos > 0 && pos < text.size() && text.at(pos - 1) == '\r' && text.at(pos) == '\n' ? pos - 1 : pos;
}

void DocumentEditor::onChange(const TextDocument::Change& change)
{
    // A position after the changed bytes moves with them; one inside them
    // goes to the change's start.
    const auto moved = [&](int p) {
        if (p <= change.position)
            return p;
        if (p >= change.position + change.removed)
            return p + change.inserted - change.removed;
        return change.position;
    };
    m_anchor = outsideLineBreak(moved(m_anchor));
    m_caret = outsideLineBreak(moved(m_caret));
}

Selection DocumentEditor::getSel() const
{
    return {std::min(m_anchor, m_caret), std::max(m_anchor, m_caret)};
}

void DocumentEditor::setSel(int start, int end)
{
    const Selection sel = selectionOf(start, end, m_doc.size());
    select(sel.start, sel.end);
}

void DocumentEditor::select(int anchor, int caret)
{
    const int size = m_doc.size();
    anchor = outsideLineBreak(std::clamp(anchor, 0, size));
    caret = outsideLineBreak(std::clamp(caret, 0, size));
    if (anchor == m_anchor && caret == m_caret)
        return;
    m_doc.endTypingRun();
    m_anchor = anchor;
    m_caret = caret;
}

void DocumentEditor::placeCaret(int pos)
{
    m_anchor = m_caret = outsideLineBreak(std::clamp(pos, 0, m_doc.size()));
}

bool DocumentEditor::replaceSelection(std::string_view text, TextDocument::EditKind kind)
{
    const Selection sel = getSel();
    if (!m_doc.replace(sel.start, sel.end - sel.start, text, kind, Selection{m_anchor, m_caret}))
        return false;
    placeCaret(sel.start + static_cast<int>(text.size()));
    return true;
}

void DocumentEditor::replaceSel(std::string_view text, bool canUndo)
{
    replaceSelection(text, canUndo ? TextDocument::EditKind::Step : TextDocument::EditKind::Temporary);
}

bool DocumentEditor::typeText(std::string_view text)
{
    return replaceSelection(text, TextDocument::EditKind::Typing);
}

bool DocumentEditor::insertText(std::string_view text)
{
    return replaceSelection(text, TextDocument::EditKind::Step);
}

int DocumentEditor::replaceAll(std::string_view what, std::string_view replacement, bool matchCase)
{
    int lastEnd = 0;
    const int count = m_doc.replaceAll(what, replacement, matchCase, Selection{m_anchor, m_caret}, &lastEnd);
    if (count > 0)
        placeCaret(lastEnd);
    return count;
}

int DocumentEditor::lineFromChar(int index) const
{
    return m_doc.lineFromChar(index < 0 ? getSel().start : index);
}

int DocumentEditor::lineIndex(int line) const
{
    return m_doc.lineIndex(line < 0 ? lineFromChar(-1) : line);
}

int DocumentEditor::lineLength(int index) const
{
    return m_doc.lineLength(index < 0 ? getSel().start : index);
}

std::string DocumentEditor::selectedText() const
{
    const Selection sel = getSel();
    return m_doc.textRange(sel.start, sel.end);
}

bool DocumentEditor::findNext(std::string_view what, bool forward, bool matchCase)
{
    const Selection sel = getSel();
    const int hit = m_doc.find(what, forward ? sel.end : sel.start, forward, matchCase);
    if (hit < 0)
        return false;
    select(hit, hit + static_cast<int>(what.size()));
    return true;
}

bool DocumentEditor::undo()
{
    const std::optional<Selection> sel = m_doc.undo();
    if (!sel)
        return false;
    select(sel->start, sel->end);
    return true;
}

bool DocumentEditor::redo()
{
    const std::optional<Selection> sel = m_doc.redo();
    if (!sel)
        return false;
    select(sel->start, sel->end);
    return true;
}

bool DocumentEditor::setBytes(std::string_view bytes)
{
    if (!m_doc.setBytes(bytes))
        return false;
    m_anchor = m_caret = 0;
    return true;
}

bool DocumentEditor::setBytes(std::string&& bytes)
{
    if (!m_doc.setBytes(std::move(bytes)))
        return false;
    m_anchor = m_caret = 0;
    return true;
}

TextDocument::LoadResult DocumentEditor::loadFile(const std::string& path)
{
    const TextDocument::LoadResult result = m_doc.loadFile(path);
    if (result.ok())
        m_anchor = m_caret = 0;
    return result;
}

}  // namespace kez
