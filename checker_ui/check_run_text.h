#pragma once
// The script text as one check run on a view sees it.
//
// The temporary line break: a run adds one CR LF at the end of the text so
// that every line, the last one too, ends in a line break while it is
// examined, and removes it again afterwards. On a script view that change
// would pass through the edit control's undo history, and any redo steps
// the user still had would be dropped with it. So the added CR LF is held
// here, beside the text: the view's text is never changed, while the run
// sees a text that ends in the break (line count, line starts, selection and
// selected text all include it).
//
// The selection: the run moves it over every line, but the user sees the
// view only when a question or dialog comes up and at the end of the run
// (nothing repaints in between). Selecting in the widget costs tens of
// microseconds a line, which on a long script adds up to a frozen window,
// so the selection and the scroll requests are kept here and handed to the
// view by flush(): before anything is shown, and at the end. Selections are
// cut at the view's own text end.

#include "textcore/edit_operations.h"

#include <functional>
#include <optional>
#include <string>

namespace kez {

class CheckRunText final : public EditOperations {
public:
    // Reads the view's bytes from start to end without selecting them.
    using RangeReader = std::function<std::string(int start, int end)>;

    // readRange may be empty: the text is then read by selecting it. whole,
    // when given, is the view's text, which wholeText() hands out.
    explicit CheckRunText(EditOperations& view, RangeReader readRange = {},
                          std::optional<TextSnapshot> whole = std::nullopt);
    ~CheckRunText() override { flush(); }
    CheckRunText(const CheckRunText&) = delete;
    CheckRunText& operator=(const CheckRunText&) = delete;

    // Whether the added CR LF currently stands at the text end.
    bool breakAdded() const { return m_added; }
    // Gives the view the run's selection, scrolled to where the run last
    // asked, so that what the user sees is where the run stands.
    void flush();

    Selection getSel() const override { return m_sel; }
    void setSel(int start, int end) override;
    void scrollCaret() override;
    // "\r\n" without undo at a caret at the text end adds the break; an empty
    // text without undo over exactly the added break removes it. Every other
    // change goes to the view.
    void replaceSel(std::string_view text, bool canUndo) override;
    void clearSel() override;

    int lineFromChar(int index) const override;
    int lineIndex(int line) const override;
    int lineLength(int index) const override;
    int lineCount() const override;
    int textLength() const override;
    std::string selectedText() const override;
    bool findNext(std::string_view what, bool forward, bool matchCase) override;
    // The view's text while no break is added.
    std::optional<TextSnapshot> wholeText() const override;
    void beginCompoundEdit() override { m_view.beginCompoundEdit(); }
    void endCompoundEdit() override { m_view.endCompoundEdit(); }

private:
    Selection onView(Selection sel) const;
    void takeViewState();

    EditOperations& m_view;
    RangeReader m_readRange;
    std::optional<TextSnapshot> m_whole;
    bool m_added = false;
    int m_end = 0;       // the view's own text length while the break is added
    Selection m_sel;     // over the text with the break
    bool m_pending = false;
    bool m_scroll = false;
    Selection m_scrollTo;
};

}  // namespace kez
