#pragma once
// DocumentEditor: a TextDocument with a selection behind the edit
// operations, the GUI-free part of the script view (what QTextCursor and
// QPlainTextEdit's editing slots are to a QTextDocument). The view widget
// paints it and turns keys and mouse into its calls; tests and tools use it
// on its own.
//
// The selection has an anchor and a caret (the end that moves). No position
// of it ever lies between the CR and the LF of a line break: setSel, select
// and every edit move such a position to the start of the break.

#include "textcore/edit_operations.h"
#include "textcore/text_document.h"

#include <string>
#include <string_view>

namespace kez {

class DocumentEditor : public EditOperations {
public:
    DocumentEditor();
    ~DocumentEditor() override;
    DocumentEditor(const DocumentEditor&) = delete;
    DocumentEditor& operator=(const DocumentEditor&) = delete;

    TextDocument& document() { return m_doc; }
    const TextDocument& document() const { return m_doc; }
    // The current text, for another thread to read (O(1)).
    TextSnapshot snapshot() const { return m_doc.snapshot(); }

    // --- EditOperations
    Selection getSel() const override;
    // Clamped and ordered (see EditOperations); anchor at start, caret at end.
    // Moving the selection ends a run of typing.
    void setSel(int start, int end) override;
    // Does nothing here; the view scrolls.
    void scrollCaret() override {}
    // One undo step (or part of the open compound step); with canUndo false a
    // temporary change (see TextDocument). Caret after the new text.
    void replaceSel(std::string_view text, bool canUndo) override;
    void clearSel() override { replaceSel({}, true); }
    int lineFromChar(int index) const override;
    int lineIndex(int line) const override;
    int lineLength(int index) const override;
    int lineCount() const override { return m_doc.lineCount(); }
    int textLength() const override { return m_doc.size(); }
    std::string selectedText() const override;
    bool findNext(std::string_view what, bool forward, bool matchCase) override;
    std::optional<TextSnapshot> wholeText() const override { return m_doc.snapshot(); }
    void beginCompoundEdit() override { m_doc.beginCompound(); }
    void endCompoundEdit() override { m_doc.endCompound(); }

    // --- The selection with its direction.
    int anchor() const { return m_anchor; }
    int caret() const { return m_caret; }
    bool hasSelection() const { return m_anchor != m_caret; }
    // Selects from anchor to caret, either order, clamped; ends a run of typing
    // when it moves the selection.
    void select(int anchor, int caret);

    // --- Editing as the user does it. Each returns false, changing nothing,
    // when the text would not fit (too large, or out of memory).
    // Typed text in place of the selection: joins the run of typing before it.
    bool typeText(std::string_view text);
    // Any other change of the selection (paste, drop, Enter, Delete, ...): a
    // step of its own, or part of the open compound step.
    bool insertText(std::string_view text);
    // Replace All (see TextDocument::replaceAll): one step, the caret after
    // the last replacement. The count, or -1 when the result would not fit.
    int replaceAll(std::string_view what, std::string_view replacement, bool matchCase);

    bool canUndo() const { return m_doc.canUndo(); }
    bool canRedo() const { return m_doc.canRedo(); }
    // Undo puts back the selection from before the step, redo puts the caret
    // after it. false when there was nothing to do.
    bool undo();
    bool redo();

    bool isModified() const { return m_doc.isModified(); }
    void setModified(bool modified) { m_doc.setModified(modified); }

    // --- The whole text. Each load clears the history, marks the text
    // unmodified and puts the caret at the start; false (nothing changed)
    // when the memory cannot be had or the text is too large.
    std::string bytes() const { return m_doc.bytes(); }
    bool setBytes(std::string_view bytes);
    bool setBytes(std::string&& bytes);
    void clearText() { setBytes(std::string_view()); }
    TextDocument::LoadResult loadFile(const std::string& path);
    // The bytes from start to end (clamped, either order).
    std::string textRange(int start, int end) const { return m_doc.textRange(start, end); }

private:
    // pos, or the start of the line break pos stands inside.
    int outsideLineBreak(int pos) const;
    void placeCaret(int pos);
    bool replaceSelection(std::string_view text, TextDocument::EditKind kind);
    void onChange(const TextDocument::Change& change);

    TextDocument m_doc;
    int m_anchor = 0;
    int m_caret = 0;
    int m_listener = 0;
};

}  // namespace kez
