#pragma once
// The script's edit control: a QPlainTextEdit behind the edit operations, so
// that everything else (the view's commands, templates, find and replace, the
// checker) works in the script's own positions: bytes, with CR LF counting
// as two. The control holds the text in the one-to-one picture of
// code_page.h; positions convert in logarithmic time through Qt's block tree.
//
// Text from outside (typing, input methods, paste, drop) is brought into the
// code page as it arrives: a character the code page cannot hold becomes
// "?", pasted bare LF line ends become CR LF. Copy and drag carry the raw
// bytes (kBytesMimeType) beside plain Unicode text, so text moved inside the
// program keeps every byte.
//
// Undo is Qt's multi-level history. Every change the user makes is undoable;
// beginCompoundEdit/endCompoundEdit make several changes one step. A change
// made with canUndo false is temporary (the checker's extra line break): it
// never shows in the history or the modified flag once it is reverted with
// the inverse canUndo-false replacement.

#include "block_index.h"
#include "edit_operations.h"

#include <QPlainTextEdit>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace kez {

class EditControl : public QPlainTextEdit, public EditOperations {
    Q_OBJECT

public:
    // The mime type of copied and dragged script bytes.
    static constexpr const char* kBytesMimeType = "application/x-kez-script-bytes";

    explicit EditControl(QWidget* parent = nullptr);
    ~EditControl() override;

    // --- EditOperations
    Selection getSel() const override;
    // A position inside a CR LF pair moves to the pair's start (see EditOperations).
    void setSel(int start, int end) override;
    void scrollCaret() override;
    void replaceSel(std::string_view text, bool canUndo) override;
    void clearSel() override;
    int lineFromChar(int index) const override;
    int lineIndex(int line) const override;
    int lineLength(int index) const override;
    int lineCount() const override;
    int textLength() const override;
    std::string selectedText() const override;
    bool findNext(std::string_view what, bool forward, bool matchCase) override;
    void beginCompoundEdit() override;
    void endCompoundEdit() override;

    // --- The whole text as bytes (the file's contents).
    std::string bytes() const;
    // Loads bytes as the whole text: caret at the start, history cleared, not modified.
    void setBytes(std::string_view bytes);
    // Empties the text (history cleared, not modified).
    void clearText() { setBytes({}); }
    // The bytes from start to end (clamped).
    std::string textRange(int start, int end) const;

    bool isModified() const;
    void setModified(bool modified);

    // --- Position conversions between the script's byte positions and the
    // widget's character positions. A byte position inside a CR LF pair maps
    // to the block break (the end of its line).
    int toBytePos(int widgetPos) const;
    int toWidgetPos(int bytePos) const;
    // Whether toWidgetPos takes the logarithmic path now (false only inside an
    // edit block that changed the text); tests and benchmarks ask.
    bool blockIndexCurrent() const;

    // --- The edit commands, as the Edit menu runs them.
    void undoEdit();
    void redoEdit();
    void cutSel();
    void copySel();
    void pasteText();
    bool canUndo() const;
    bool canRedo() const;
    bool hasSelection() const;
    bool canPasteText() const;

    // Tab, Shift+Tab and Shift+Enter belong to the window's accelerators
    // (Increase Indent, Decrease Indent, Reset); the command id of a key event
    // that is one of them, else 0.
    static int commandKeyId(const QKeyEvent* e);

    // Mime data carrying bytes the way copy does; for drag and drop.
    QMimeData* mimeDataForBytes(std::string_view bytes) const;
    // The bytes that dropped or pasted mime data stands for (see above).
    static std::string bytesFromMimeData(const QMimeData* source);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

    // A command key (commandKeyId) reached the control, so no window shortcut
    // took it. The default swallows it; the script view runs the command.
    virtual void commandKeyPressed(int commandId);

private:
    struct TemporaryChange {
        int start = 0;             // byte position
        std::string removed;       // bytes the change replaced
        int insertedLength = 0;    // bytes it inserted
        int undoStepsAfter = 0;    // history size right after it
        bool wasModified = false;
    };

    void replaceSelWidget(std::string_view text);
    bool revertTemporaryChange(std::string_view text);
    // Makes a lone CR picture followed by a lone LF picture inside the widget
    // range from..to the CR LF line break their bytes now form.
    void joinLonePairs(int from, int to);
    // Runs f as one history step, together with the joins it calls for.
    template <class F> void asOneStep(F&& f);

    // The byte index of the blocks follows Qt's change signal, which an open
    // edit block holds back; until it arrives a slower search stands in.
    void onContentsChange(int from, int charsRemoved, int charsAdded);
    void rebuildBlockIndex();
    int toWidgetPosSearch(int bytePos) const;
    // Opens an edit block that notes whether the block index stays current.
    class EditBlock;

    BlockIndex m_blockIndex;
    int m_blockIndexRevision = -1;
    int m_blockIndexChars = 0;
    int m_changeSignals = 0;

    std::vector<TemporaryChange> m_temporary;
    // Set when one of this control's edit blocks ends. Qt joins typing onto
    // the last insertion of a block, so the next typed character opens a step
    // of its own, and the typing after it joins that one.
    bool m_typingStartsAStep = false;
    int m_compoundDepth = 0;
    std::unique_ptr<EditBlock> m_compound;
};

}  // namespace kez
