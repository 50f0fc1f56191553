#pragma once
// TextDocument: a script's text as the editor holds it, the GUI-free
// counterpart of a QTextDocument. It holds the current TextSnapshot (bytes
// and line index), the multi-level undo history of byte edits with its
// steps, the modified flag, and tells listeners of every change.
//
// Undo steps: each replace() is a step of its own, except that
//   - the edits between beginCompound() and endCompound() are one step;
//   - EditKind::Typing inserted right after the typing before it joins that
//     step (a run of typing is one step, even when its first character
//     replaced a selection); anything else in between (another kind of edit,
//     undo, redo, setModified(false), endTypingRun()) ends the run;
//   - EditKind::Temporary never enters the history nor the modified flag when
//     the very next edit is its inverse, also Temporary (the checker's extra
//     line break); otherwise it becomes a step like any other.
// Every step keeps the selection from before it: undo hands it back.

#include "textcore/edit_operations.h"
#include "textcore/text_file_reader.h"
#include "textcore/text_snapshot.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kez {

class TextDocument {
public:
    enum class EditKind {
        Step,       // an undo step of its own, or part of the open compound step
        Typing,     // joins the run of typing before it
        Temporary,  // outside the history when reverted at once (see above)
    };

    // What a change did, in the positions of the text before it: the bytes
    // from position to position + removed became inserted bytes. firstLine
    // is the line (before and after) that holds position; lineDelta the
    // change in the line count.
    struct Change {
        int position = 0;
        int removed = 0;
        int inserted = 0;
        int firstLine = 0;
        int lineDelta = 0;
        // The text before the change (a snapshot costs nothing), for a
        // listener that tells what was removed.
        TextSnapshot before;
    };
    using ChangeListener = std::function<void(const Change&)>;

    TextDocument();
    ~TextDocument();
    TextDocument(const TextDocument&) = delete;
    TextDocument& operator=(const TextDocument&) = delete;

    // --- The text (see TextSnapshot).
    const TextSnapshot& text() const { return m_text; }
    // The current text as a value another thread may keep and read: O(1).
    TextSnapshot snapshot() const { return m_text; }
    int size() const { return m_text.size(); }
    int lineCount() const { return m_text.lineCount(); }
    int lineIndex(int line) const { return m_text.lineIndex(line); }
    int lineFromChar(int pos) const { return m_text.lineFromChar(pos); }
    int lineLength(int pos) const { return m_text.lineLength(pos); }
    std::string textRange(int start, int end) const { return m_text.text(start, end); }
    std::string bytes() const { return m_text.text(); }

    // --- Loading: the whole text at once, history cleared, not modified.
    // Each returns false and changes nothing when the memory cannot be had
    // or the text is larger than TextSnapshot::kMaxTextSize.
    bool setBytes(std::string_view bytes);
    bool setBytes(std::string&& bytes);
    bool setText(TextSnapshot text);

    using LoadStatus = TextLoadStatus;
    struct LoadResult {
        LoadStatus status = LoadStatus::Loaded;
        int error = 0;
        bool ok() const { return status == LoadStatus::Loaded; }
    };
    // Reads the file at path (readTextFile). On any failure the document is
    // as it was.
    LoadResult loadFile(const std::string& path);
    // The same from an open file descriptor (read from its current offset to its end).
    LoadResult loadFrom(int fd);

    // --- Editing. Replaces the bytes from pos to pos + length (clamped to
    // the text) by text. selectionBefore is what the editor had selected
    // (start the anchor, end the caret, either order), handed back when the
    // step is undone; without it the replaced bytes. Returns false and changes
    // nothing when the text would exceed kMaxTextSize or memory runs out.
    bool replace(int pos, int length, std::string_view text, EditKind kind = EditKind::Step,
                 std::optional<Selection> selectionBefore = {});

    // Every occurrence of what (findInText's rules) met going once through
    // the text from its start, each search going on after the one before,
    // replaced by replacement in one edit and one undo step. The count of
    // replacements (0: nothing changed), or -1 when the result would not fit
    // (nothing changed). lastEnd, if given, receives the end of the last
    // replacement in the new text.
    int replaceAll(std::string_view what, std::string_view replacement, bool matchCase,
                   std::optional<Selection> selectionBefore = {}, int* lastEnd = nullptr);

    // The edits between these are one undo step; they nest.
    void beginCompound();
    void endCompound();
    // The next typing starts a step of its own (the caret moved, say).
    void endTypingRun();

    // --- History.
    bool canUndo() const;
    bool canRedo() const;
    // Undoes or redoes one step; the selection to show afterwards (undo: the
    // one from before the step; redo: a caret after its last edit), nullopt
    // when there was nothing to do or memory ran out.
    std::optional<Selection> undo();
    std::optional<Selection> redo();
    // Forgets every step.
    void clearHistory();
    // Number of steps that undo can take back; tests read it.
    int undoSteps() const;

    // --- Modified flag: set by every change, cleared by setModified(false);
    // undoing or redoing back to the state where it was cleared clears it.
    bool isModified() const;
    void setModified(bool modified);

    // Counts the changes of the text (edits, undo, redo, loads).
    long long revision() const { return m_revision; }

    // --- Notifications, after each change (edits, undo, redo, loading: a
    // load is one change of the whole text). Returns an id for removal.
    int addChangeListener(ChangeListener listener);
    void removeChangeListener(int id);

    // --- Search (findInText's rules on the current text).
    int find(std::string_view what, int from, bool forward, bool matchCase) const
    {
        return m_text.find(what, from, forward, matchCase);
    }

    // Writes the text to fd and flushes it to the disk (fsync); false with
    // errno set on failure. Does not touch the modified flag.
    bool save(int fd) const;

private:
    struct Edit {
        int position = 0;
        TextSnapshot removed;
        TextSnapshot inserted;
    };
    struct Step {
        std::vector<Edit> edits;
        std::optional<Selection> selectionBefore;
    };
    // The pending temporary change: it was made, its inverse may follow.
    struct Temporary {
        Edit edit;
        std::optional<Selection> selectionBefore;
    };

    LoadResult loaded(TextLoad load);
    // Records the edit that turned the text into next (text in place of the
    // bytes from pos to pos + length) and makes next the text.
    bool replaceWith(int pos, int length, const TextSnapshot& text, TextSnapshot next, EditKind kind,
                     std::optional<Selection> selectionBefore);
    // Makes next the text, in place of the bytes from pos to pos + removed.
    void commit(TextSnapshot next, int pos, int removed, int inserted);
    void notify(const Change& change);
    // Ends the run of typing and makes a pending temporary change a step.
    void settle();
    void pushStep(Step step);

    TextSnapshot m_text;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    std::optional<Step> m_compound;  // while a compound step is open
    int m_compoundDepth = 0;
    bool m_typingOpen = false;  // the last undo step is a run of typing that may go on
    int m_typingEnd = -1;       // where the next character must go to join it
    std::optional<Temporary> m_temporary;
    // Undo steps at the state last marked unmodified; -1 when no state of the
    // history is (it was marked modified, or its steps were dropped).
    long long m_cleanSteps = 0;
    long long m_revision = 0;

    struct Listener {
        int id;
        ChangeListener fn;
    };
    std::vector<Listener> m_listeners;
    int m_nextListener = 1;
};

}  // namespace kez
