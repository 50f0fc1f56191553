#pragma once
// A script text held in memory as bytes, behind the edit operations. The
// checker's reference line source, and the text of kez-check and of tests.

#include "textcore/byte_search.h"
#include "textcore/edit_operations.h"

#include <string>
#include <vector>

namespace kez {

class TextBuffer final : public EditOperations {
public:
    TextBuffer() = default;
    explicit TextBuffer(std::string text);

    const std::string& text() const { return m_text; }
    void setText(std::string text);

    Selection getSel() const override { return m_sel; }
    void setSel(int start, int end) override;
    void scrollCaret() override { ++m_scrollCount; }
    void replaceSel(std::string_view text, bool canUndo) override;
    void clearSel() override { replaceSel({}, true); }

    int lineFromChar(int index) const override;
    int lineIndex(int line) const override;
    int lineLength(int index) const override;
    int lineCount() const override { return static_cast<int>(m_lineStarts.size()); }
    int textLength() const override { return static_cast<int>(m_text.size()); }

    std::string selectedText() const override;
    bool findNext(std::string_view what, bool forward, bool matchCase) override;

    // How often scrollCaret was called; tests read it.
    int scrollCount() const { return m_scrollCount; }

private:
    void rebuildLineStartsFrom(std::size_t line);

    std::string m_text;
    std::vector<int> m_lineStarts{0};  // first index of every line
    Selection m_sel;
    int m_scrollCount = 0;
};

}  // namespace kez
