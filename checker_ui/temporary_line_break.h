#pragma once
// A check run adds one CR LF at the end of the text so that every line, the
// last one too, ends in a line break while it is examined, and removes it
// again afterwards. On a script view that change would pass through the
// edit control's undo history, and any redo steps the user still had would
// be dropped with it. This line source over the view holds the added CR LF
// beside the text instead: the view's text is never changed, while the run
// sees a text that ends in the break (line count, line starts, selection and
// selected text all include it). Selections are passed on to the view, cut
// at its text end, so the user sees every line selected and scrolled to.

#include "edit_operations.h"

namespace kez {

class TemporaryLineBreak final : public EditOperations {
public:
    explicit TemporaryLineBreak(EditOperations& text) : m_text(text) {}

    // Whether the added CR LF currently stands at the text end.
    bool added() const { return m_added; }

    Selection getSel() const override;
    void setSel(int start, int end) override;
    void scrollCaret() override { m_text.scrollCaret(); }
    // "\r\n" without undo at a caret at the text end adds the break; an empty
    // text without undo over exactly the added break removes it. Every other
    // change goes to the text.
    void replaceSel(std::string_view text, bool canUndo) override;
    void clearSel() override;

    int lineFromChar(int index) const override;
    int lineIndex(int line) const override;
    int lineLength(int index) const override;
    int lineCount() const override;
    int textLength() const override;
    std::string selectedText() const override;
    bool findNext(std::string_view what, bool forward, bool matchCase) override;
    void beginCompoundEdit() override { m_text.beginCompoundEdit(); }
    void endCompoundEdit() override { m_text.endCompoundEdit(); }

private:
    EditOperations& m_text;
    bool m_added = false;
    int m_end = 0;    // the text's own length while the break is added
    Selection m_sel;  // the selection over the text with the break
};

}  // namespace kez
