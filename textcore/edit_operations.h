#pragma once
// The operations through which every part of the program reads and changes a
// script's text: the script view implements them on its edit control, and
// TextBuffer implements them on a plain byte string.
//
// The text model: positions are zero-based byte indexes into the whole text.
// A line break is the pair CR LF and counts as two positions; line n is the
// n-th CR LF-separated line. A lone CR, a lone LF and every other byte is an
// ordinary character of its line. An empty text has one line.

#include "textcore/text_snapshot.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace kez {

struct Selection {
    int start = 0;
    int end = 0;  // start == end is a caret
    bool operator==(const Selection&) const = default;
};

// The selection setSel(start, end) makes in a text of length positions: end
// -1 is the text end, both ends are clamped to the text, and the smaller
// comes first.
inline Selection selectionOf(int start, int end, int length)
{
    if (end < 0)
        end = length;
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    return {std::min(start, end), std::max(start, end)};
}

class EditOperations {
public:
    virtual ~EditOperations() = default;

    // Current selection, start <= end. After setSel(0, -1) end is the text length.
    virtual Selection getSel() const = 0;
    // Selects start to end (clamped to the text, order normalised); (0, -1) selects all.
    // Does not scroll. A position between the CR and the LF of a line break is
    // no position of the script view: there it moves to the start of the break
    // (the CR), so a caret there stands before the break, a selection ending
    // there stops before it and one starting there takes the whole break.
    // TextBuffer, a plain byte string, keeps such a position as given.
    virtual void setSel(int start, int end) = 0;
    // Scrolls the caret (the selection end) into view.
    virtual void scrollCaret() = 0;
    // Replaces the selection by text; the caret ends after the new text. With
    // canUndo false the change never enters the undo history (used for the
    // checker's temporary line break, which is removed again before the user
    // can act).
    virtual void replaceSel(std::string_view text, bool canUndo) = 0;
    // Deletes the selection (undoable).
    virtual void clearSel() = 0;

    // Line of the given index; -1 gives the line of the caret or selection start.
    virtual int lineFromChar(int index) const = 0;
    // Index of the first character of line; -1 when line is past the last line.
    virtual int lineIndex(int line) const = 0;
    // Length of the line that holds index, without its CR LF.
    virtual int lineLength(int index) const = 0;
    // Number of lines; an empty text has one.
    virtual int lineCount() const = 0;
    // Length of the whole text in positions.
    virtual int textLength() const = 0;

    // The selected bytes, CR LF kept; empty without a selection.
    virtual std::string selectedText() const = 0;

    // Selects the next occurrence of what: forward from the selection end, or
    // backward, the occurrence starting nearest before the selection start.
    // Searches wrap around the text. When nothing is found the selection stays
    // and false is returned (the view beeps). Matching without case folds the
    // letters of the 8-bit code page.
    virtual bool findNext(std::string_view what, bool forward, bool matchCase) = 0;

    // The whole text as an immutable snapshot, when this implementation
    // holds one (no copy is made), else nullopt. Readers of the whole text
    // (Syntax Check) take it in place of selecting everything.
    virtual std::optional<TextSnapshot> wholeText() const { return std::nullopt; }

    // Several changes between these two calls are one undo step.
    virtual void beginCompoundEdit() {}
    virtual void endCompoundEdit() {}
};

// Makes the changes in a scope one undo step.
class CompoundEdit {
public:
    explicit CompoundEdit(EditOperations& ops) : m_ops(ops) { m_ops.beginCompoundEdit(); }
    ~CompoundEdit() { m_ops.endCompoundEdit(); }
    CompoundEdit(const CompoundEdit&) = delete;
    CompoundEdit& operator=(const CompoundEdit&) = delete;

private:
    EditOperations& m_ops;
};

}  // namespace kez
