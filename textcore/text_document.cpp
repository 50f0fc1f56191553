#include "textcore/text_document.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace kez {

TextDocument::TextDocument() = default;
TextDocument::~TextDocument() = default;

// ------------------------------------------------------------------ loading

bool TextDocument::setText(TextSnapshot text)
{
    try {
        m_undo.reserve(16);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int oldSize = m_text.size();
    const int oldLines = m_text.lineCount();
    m_undo.clear();
    m_redo.clear();
    m_compound.reset();
    m_compoundDepth = 0;
    m_typingOpen = false;
    m_temporary.reset();
    m_cleanSteps = 0;
    TextSnapshot before = std::exchange(m_text, std::move(text));
    ++m_revision;
    notify({0, oldSize, m_text.size(), 0, m_text.lineCount() - oldLines, std::move(before)});
    return true;
}

bool TextDocument::setBytes(std::string_view bytes)
{
    if (bytes.size() > static_cast<std::size_t>(TextSnapshot::kMaxTextSize))
        return false;
    try {
        return setBytes(std::string(bytes));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool TextDocument::setBytes(std::string&& bytes)
{
    try {
        return setText(TextSnapshot(std::move(bytes)));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

TextDocument::LoadResult TextDocument::loadFile(const std::string& path)
{
    return loaded(readTextFile(path));
}

TextDocument::LoadResult TextDocument::loadFrom(int fd)
{
    return loaded(readTextFrom(fd));
}

TextDocument::LoadResult TextDocument::loaded(TextLoad load)
{
    if (!load.ok())
        return {load.status, load.error};
    if (!setText(std::move(load.text)))
        return {LoadStatus::OutOfMemory, ENOMEM};
    return {LoadStatus::Loaded, 0};
}

bool TextDocument::save(int fd) const
{
    if (!m_text.writeTo(fd))
        return false;
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// ------------------------------------------------------------------ editing

void TextDocument::commit(TextSnapshot next, int pos, int removed, int inserted)
{
    Change change{pos, removed, inserted, m_text.lineFromChar(pos), next.lineCount() - m_text.lineCount(), m_text};
    m_text = std::move(next);
    ++m_revision;
    notify(change);
}

void TextDocument::notify(const Change& change)
{
    if (m_listeners.empty())
        return;
    const std::vector<Listener> listeners = m_listeners;  // a listener may remove itself
    for (const Listener& l : listeners)
        l.fn(change);
}

void TextDocument::pushStep(Step step)
{
    m_undo.reserve(m_undo.size() + 1);
    if (m_cleanSteps > static_cast<long long>(m_undo.size()))
        m_cleanSteps = -1;  // the unmodified state was undone and is now dropped
    m_redo.clear();
    m_undo.push_back(std::move(step));
}

void TextDocument::settle()
{
    m_typingOpen = false;
    if (m_temporary) {
        Temporary t = std::move(*m_temporary);
        m_temporary.reset();
        // Written over by another change: from now on it is one like the others.
        if (m_compoundDepth > 0 && m_compound) {
            m_compound->edits.push_back(std::move(t.edit));
            if (!m_compound->selectionBefore)
                m_compound->selectionBefore = t.selectionBefore;
        } else {
            pushStep(Step{{std::move(t.edit)}, t.selectionBefore});
        }
    }
}

bool TextDocument::replace(int pos, int length, std::string_view text, EditKind kind,
                           std::optional<Selection> selectionBefore)
{
    if (text.size() > static_cast<std::size_t>(TextSnapshot::kMaxTextSize))
        return false;
    pos = std::clamp(pos, 0, size());
    length = std::clamp(length, 0, size() - pos);
    try {
        if (kind == EditKind::Temporary && m_temporary && m_temporary->edit.position == pos
            && m_temporary->edit.inserted.size() == length && m_temporary->edit.removed.size() == static_cast<int>(text.size())
            && m_temporary->edit.removed.text() == text) {
            // The inverse of the temporary change: as if neither had been.
            TextSnapshot next = m_text.replaced(pos, length, m_temporary->edit.removed);
            m_temporary.reset();
            commit(std::move(next), pos, length, static_cast<int>(text.size()));
            return true;
        }
        if (kind == EditKind::Typing && m_typingOpen && !m_temporary && m_compoundDepth == 0 && length == 0
            && pos == m_typingEnd && !m_undo.empty()) {
            // The run's bytes are the document's own, taken again as a slice.
            Edit& last = m_undo.back().edits.back();
            TextSnapshot next = m_text.replaced(pos, 0, text);
            TextSnapshot inserted = next.slice(last.position, pos + static_cast<int>(text.size()));
            last.inserted = std::move(inserted);
            m_typingEnd += static_cast<int>(text.size());
            m_redo.clear();
            commit(std::move(next), pos, 0, static_cast<int>(text.size()));
            return true;
        }
        TextSnapshot next = m_text.replaced(pos, length, text);
        TextSnapshot inserted = next.slice(pos, pos + static_cast<int>(text.size()));
        return replaceWith(pos, length, inserted, std::move(next), kind, selectionBefore);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

bool TextDocument::replaceWith(int pos, int length, const TextSnapshot& text, TextSnapshot next, EditKind kind,
                               std::optional<Selection> selectionBefore)
{
    try {
        if (!selectionBefore)
            selectionBefore = Selection{pos, pos + length};
        Edit edit{pos, m_text.slice(pos, pos + length), text};
        settle();
        if (kind == EditKind::Temporary) {
            m_temporary = Temporary{std::move(edit), selectionBefore};
        } else if (m_compoundDepth > 0) {
            if (!m_compound)
                m_compound.emplace();
            m_compound->edits.reserve(m_compound->edits.size() + 1);
            m_compound->edits.push_back(std::move(edit));
            if (!m_compound->selectionBefore)
                m_compound->selectionBefore = selectionBefore;
        } else {
            pushStep(Step{{std::move(edit)}, selectionBefore});
            if (kind == EditKind::Typing) {
                m_typingOpen = true;
                m_typingEnd = pos + text.size();
            }
        }
        commit(std::move(next), pos, length, text.size());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

int TextDocument::replaceAll(std::string_view what, std::string_view replacement, bool matchCase,
                             std::optional<Selection> selectionBefore, int* lastEnd)
{
    if (what.empty())
        return 0;
    try {
        TextSnapshot::Replacement r = m_text.replaceAllPass(what, replacement, matchCase);
        if (r.count == 0)
            return 0;
        const int newSize = static_cast<int>(r.bytes.size());
        const TextSnapshot inserted(std::move(r.bytes));
        TextSnapshot next = m_text.replaced(r.start, r.end - r.start, inserted);
        if (!replaceWith(r.start, r.end - r.start, inserted, std::move(next), EditKind::Step, selectionBefore))
            return -1;
        if (lastEnd)
            *lastEnd = r.start + newSize;
        return r.count;
    } catch (const std::bad_alloc&) {
        return -1;
    } catch (const std::length_error&) {
        return -1;
    }
}

void TextDocument::beginCompound()
{
    if (m_compoundDepth++ == 0) {
        settle();
        m_compound.reset();
    }
}

void TextDocument::endCompound()
{
    if (m_compoundDepth == 0 || --m_compoundDepth > 0)
        return;
    settle();
    if (m_compound && !m_compound->edits.empty()) {
        try {
            pushStep(std::move(*m_compound));
        } catch (const std::bad_alloc&) {
            // The history could not take it: the changes stay, past undoing.
            m_undo.clear();
            m_redo.clear();
            m_cleanSteps = -1;
        }
    }
    m_compound.reset();
}

void TextDocument::endTypingRun()
{
    m_typingOpen = false;
}

// ------------------------------------------------------------------ history

bool TextDocument::canUndo() const
{
    return !m_undo.empty() || m_temporary;
}

bool TextDocument::canRedo() const
{
    return !m_redo.empty() && !m_temporary;
}

int TextDocument::undoSteps() const
{
    return static_cast<int>(m_undo.size());
}

std::optional<Selection> TextDocument::undo()
{
    try {
        settle();
        if (m_undo.empty())
            return std::nullopt;
        const Step& step = m_undo.back();
        // Every state on the way back, before any of them is shown.
        std::vector<TextSnapshot> states;
        states.reserve(step.edits.size());
        TextSnapshot text = m_text;
        for (auto e = step.edits.rbegin(); e != step.edits.rend(); ++e) {
            text = text.replaced(e->position, e->inserted.size(), e->removed);
            states.push_back(text);
        }
        m_redo.reserve(m_redo.size() + 1);
        Step done = std::move(m_undo.back());
        m_undo.pop_back();
        std::size_t i = 0;
        for (auto e = done.edits.rbegin(); e != done.edits.rend(); ++e, ++i)
            commit(std::move(states[i]), e->position, e->inserted.size(), e->removed.size());
        const Edit& firstEdit = done.edits.front();
        const int caret = firstEdit.position + firstEdit.removed.size();
        const Selection sel = done.selectionBefore.value_or(Selection{caret, caret});
        m_redo.push_back(std::move(done));
        return sel;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

std::optional<Selection> TextDocument::redo()
{
    try {
        settle();
        if (m_redo.empty())
            return std::nullopt;
        const Step& step = m_redo.back();
        std::vector<TextSnapshot> states;
        states.reserve(step.edits.size());
        TextSnapshot text = m_text;
        for (const Edit& e : step.edits) {
            text = text.replaced(e.position, e.removed.size(), e.inserted);
            states.push_back(text);
        }
        m_undo.reserve(m_undo.size() + 1);
        Step done = std::move(m_redo.back());
        m_redo.pop_back();
        for (std::size_t i = 0; i < done.edits.size(); ++i) {
            const Edit& e = done.edits[i];
            commit(std::move(states[i]), e.position, e.removed.size(), e.inserted.size());
        }
        const Edit& lastEdit = done.edits.back();
        const int caret = lastEdit.position + lastEdit.inserted.size();
        m_undo.push_back(std::move(done));
        return Selection{caret, caret};
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

void TextDocument::clearHistory()
{
    const bool modified = isModified();
    m_temporary.reset();
    m_typingOpen = false;
    m_undo.clear();
    m_redo.clear();
    m_cleanSteps = modified ? -1 : 0;
}

bool TextDocument::isModified() const
{
    return m_cleanSteps != static_cast<long long>(m_undo.size());
}

void TextDocument::setModified(bool modified)
{
    settle();
    m_cleanSteps = modified ? -1 : static_cast<long long>(m_undo.size());
}

int TextDocument::addChangeListener(ChangeListener listener)
{
    m_listeners.push_back({m_nextListener, std::move(listener)});
    return m_nextListener++;
}

void TextDocument::removeChangeListener(int id)
{
    std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

}  // namespace kez
