#pragma once
// Edit operations that pass every call on to another implementation, so that
// a test double overrides only the calls it records.

#include "textcore/edit_operations.h"

#include <string>
#include <string_view>

namespace kez::test {

// The whole-text snapshot is not passed on: code run on a double reads the
// text through the operations the double sees.
class ForwardingEditOperations : public EditOperations {
public:
    // inner is only stored here, so a double may hand over a member of its
    // own that is constructed after this base.
    explicit ForwardingEditOperations(EditOperations& inner) : m_inner(inner) {}

    Selection getSel() const override { return m_inner.getSel(); }
    void setSel(int start, int end) override { m_inner.setSel(start, end); }
    void scrollCaret() override { m_inner.scrollCaret(); }
    void replaceSel(std::string_view text, bool canUndo) override { m_inner.replaceSel(text, canUndo); }
    void clearSel() override { m_inner.clearSel(); }
    int lineFromChar(int index) const override { return m_inner.lineFromChar(index); }
    int lineIndex(int line) const override { return m_inner.lineIndex(line); }
    int lineLength(int index) const override { return m_inner.lineLength(index); }
    int lineCount() const override { return m_inner.lineCount(); }
    int textLength() const override { return m_inner.textLength(); }
    std::string selectedText() const override { return m_inner.selectedText(); }
    bool findNext(std::string_view what, bool forward, bool matchCase) override
    {
        return m_inner.findNext(what, forward, matchCase);
    }
    void beginCompoundEdit() override { m_inner.beginCompoundEdit(); }
    void endCompoundEdit() override { m_inner.endCompoundEdit(); }

private:
    EditOperations& m_inner;
};

}  // namespace kez::test
