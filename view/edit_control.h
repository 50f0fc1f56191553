#pragma once
// The script's edit control: a widget of its own on QAbstractScrollArea over
// the text core's document, behind the edit operations, so that everything
// else (the view's commands, templates, find and replace, the checker) works
// in the script's own positions: bytes, with CR LF counting as two.
//
// Drawing: one byte is one cell of a monospace grid, tabs stop every eight
// cells, and each byte is turned into its glyph (the code page picture of
// code_page.h) only while the lines on screen are painted. Nothing is laid
// out ahead: a line's cells are counted from its start when it is painted,
// so a long line costs its bytes up to the right edge of the window, and
// positions far into a long line go through a cache of column marks.
//
// Text from outside (typing, input methods, paste, drop) is brought into the
// code page as it arrives: a character the code page cannot hold becomes
// "?", pasted bare LF line ends become CR LF. Copy and drag carry the raw
// bytes (kBytesMimeType) beside plain Unicode text, so text moved inside the
// program keeps every byte.
//
// Undo is the text core's history: a run of typing is one step,
// beginCompoundEdit/endCompoundEdit make several changes one step, and a
// change made with canUndo false (the checker's temporary line break) never
// enters the history or the modified flag.

#include "textcore/document_editor.h"
#include "textcore/edit_operations.h"
#include "textcore/text_document.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPointer>
#include <QRawFont>
#include <QRgb>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;
class QPainter;

namespace kez {

class DocumentEditor;
class TextSnapshot;
class ViewServices;

// Something drawn over the text of the lines on screen once the text is
// painted (the fault underlines); the control does not own it.
class LineOverlay {
public:
    virtual ~LineOverlay() = default;
    // p paints on the viewport; lines firstLine to lastLine are on screen.
    virtual void paintOverlay(QPainter& p, int firstLine, int lastLine) = 0;
};

// Colours the text of the lines on screen and draws under it (the language's
// colouring, the caret line); the control asks it on every paint and does
// not own it.
class LineFormatter {
public:
    // A run of a line's bytes [begin, end), offsets from the line's start.
    struct Span {
        int begin;
        int end;
        QRgb colour;
    };
    virtual ~LineFormatter() = default;
    // Before lines firstLine to lastLine are painted, columns up to
    // lastColumn on screen; p paints on the viewport, under the text.
    virtual void beginPaint(QPainter& p, int firstLine, int lastLine, int lastColumn) = 0;
    // The coloured runs of a line on screen, in order; bytes outside them
    // keep the text colour.
    virtual const std::vector<Span>& lineSpans(int line) = 0;
};

class EditControl : public QAbstractScrollArea, public EditOperations {
    Q_OBJECT

public:
    // The mime type of copied and dragged script bytes.
    static constexpr const char* kBytesMimeType = "application/x-kez-script-bytes";
    // Tab stops, in cells.
    static constexpr int kTabWidth = 8;

    // services: what the control and the parts added to it reach outside
    // themselves for; it must outlive the control.
    explicit EditControl(ViewServices& services, QWidget* parent = nullptr);
    ~EditControl() override;

    ViewServices& services() const { return m_services; }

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
    // Loads bytes as the whole text: caret at the start, history cleared, not
    // modified. false, leaving the text as it was, when the memory for it
    // cannot be had or it is too large.
    bool setBytes(std::string_view bytes);
    bool setBytes(std::string&& bytes);
    bool setBytes(const char* bytes) { return setBytes(std::string_view(bytes)); }
    // The same with a text already indexed (made on another thread, say).
    bool setText(const TextSnapshot& text);
    // Empties the text (history cleared, not modified).
    void clearText() { setBytes(std::string()); }
    // The bytes from start to end (clamped).
    std::string textRange(int start, int end) const;
    // The current text, cheap to take and safe to read on another thread.
    TextSnapshot snapshot() const;
    // The editor behind the control (document and selection).
    DocumentEditor& editor() { return *m_editor; }
    const DocumentEditor& editor() const { return *m_editor; }

    bool isModified() const;
    void setModified(bool modified);

    // The caret (the end of the selection that moves) and the anchor.
    int caretPosition() const;
    int anchorPosition() const;
    // The caret's line, kept from the last time it was asked for while
    // neither the text nor the caret changed.
    int caretLine() const;
    // Selects from anchor to caret, the caret where it says.
    void setCaret(int anchor, int caret);

    // Replace All on the document: one step, the caret after the last
    // replacement; the count, or -1 (nothing changed, the user told) when
    // the result would not fit.
    int replaceAll(std::string_view what, std::string_view replacement, bool matchCase);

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

    // --- Geometry, in viewport coordinates.
    // The byte position nearest a point.
    int positionAt(const QPoint& viewportPos) const;
    // The caret's rectangle at a byte position, or at the caret.
    QRect cursorRect(int pos) const;
    QRect cursorRect() const;
    // The same where the caller knows pos's line and the line's start: the
    // line is not looked up in the text again.
    QRect cursorRect(int line, int lineStart, int pos) const;
    // A line's band across the viewport (it need not be on screen).
    QRect lineRect(int line) const;
    // Scrolls so that the caret is in view.
    void ensureCursorVisible();
    // The width of one cell and the height of one line, in pixels.
    int cellWidth() const { return m_cellWidth; }
    int lineHeight() const { return m_lineHeight; }
    // The first line at the top of the viewport.
    int firstVisibleLine() const;
    // Repaints lines firstLine to lastLine (INT_MAX: to the bottom of the
    // viewport), with the edges of their neighbours that their glyphs and
    // marks may reach into. The control repaints what an edit, the caret or
    // the selection changed; a formatter or an overlay calls this for what
    // it changed on its own.
    void updateLines(int firstLine, int lastLine);

    // --- Zoom: steps of one point from the font's own size.
    void zoomBy(int steps);
    void resetZoom();
    int zoomSteps() const { return m_zoomSteps; }
    void setZoomSteps(int steps);
    // The script font before zoom; the view sets it from the preferences.
    void setBaseFont(const QFont& font);
    const QFont& baseFont() const { return m_baseFont; }

    // Tab, Shift+Tab and Shift+Enter belong to the window's accelerators
    // (Increase Indent, Decrease Indent, Reset); the command id of a key event
    // that is one of them, else 0.
    static int commandKeyId(const QKeyEvent* e);

    // Mime data carrying bytes the way copy does; for drag and drop.
    QMimeData* mimeDataForBytes(std::string_view bytes) const;
    // The same for the selection, made without copying it.
    QMimeData* mimeDataForSelection() const;
    // The bytes that dropped or pasted mime data stands for (see above).
    static std::string bytesFromMimeData(const QMimeData* source);
    // The characters of text from outside that the code page cannot hold
    // (each UTF-16 unit becomes "?"): the first of them and how many "?".
    struct Replaced {
        QChar first;
        int count = 0;
    };
    static Replaced replacedCharacters(QStringView text);
    // Emits charactersReplaced when text from outside holds such characters.
    void reportReplaced(QStringView text);

    // Shown where a drop would put the text (-1: none); the mouse handling sets it.
    void setDropCaret(int pos);

    // --- Additions drawn by others.
    // Paints overlay after the text until it is removed or owner is destroyed.
    void addLineOverlay(QObject* owner, LineOverlay* overlay);
    void removeLineOverlay(LineOverlay* overlay);
    // A widget in the column left of the text (fault marks, line numbers):
    // the bars stand side by side in the order added, each as wide as its
    // sizeHint() (nothing while hidden), as high as the viewport, and are
    // repainted whenever the text scrolls or is loaded; what an edit changes
    // of a bar (the lines come or gone, the marks moved) the bar repaints
    // itself. The control owns them; updateSideBars() after a bar was shown,
    // hidden, resized or deleted.
    void addSideBar(QWidget* bar);
    void updateSideBars();
    // Asked for the colours of every paint until owner is destroyed
    // (nullptr: plain text).
    void setLineFormatter(QObject* owner, LineFormatter* formatter);
    LineFormatter* lineFormatter() const { return m_formatterOwner ? m_formatter : nullptr; }

signals:
    void modificationChanged(bool modified);
    // The selection or the caret moved.
    void selectionChanged();
    // The text changed.
    void textChanged();
    // Undo, Redo, or a selection to cut and copy, became possible or impossible.
    void undoAvailable(bool available);
    void redoAvailable(bool available);
    void copyAvailable(bool available);
    // Zoom moved by the keys or the wheel; the view keeps it in the profile.
    void zoomChanged(int steps);
    // Text from outside had characters the code page cannot hold.
    void charactersReplaced(QChar first, int count);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

    // A command key (commandKeyId) reached the control, so no window shortcut
    // took it. The default swallows it; the script view runs the command.
    virtual void commandKeyPressed(int commandId);
    // Pastes bytes as one step in place of the selection; false (nothing
    // changed, the user told) when the text would not fit.
    bool insertBytes(const std::string& bytes);
    // Tells the user that a change would not fit.
    void reportTooLarge();

private:
    friend class EditControlAccessible;

    ViewServices& m_services;

    // The column of byte position pos on its line (tabs expanded), and the
    // byte position nearest a column on a line.
    int columnOf(int pos) const;
    int columnOf(int lineStart, int pos) const;
    int positionOfColumnBoundary(int line, int column) const;
    int visibleLines() const;
    void documentChanged(const TextDocument::Change& c);
    void measureWidestLine();
    void afterLoad();
    void extendMouseSelection(int pos);
    int wordStartAt(int pos) const;
    int wordEndAt(int pos) const;
    // Cells of a line's bytes (tabs expanded).
    int lineColumns(int line) const;
    int lineWidthAfterEdit(int line) const;
    // Lines longer than this are measured by their bytes after an edit.
    static constexpr int kLongLineCells = 1 << 16;
    void updateMetrics();
    void updateScrollBars();
    void afterChange();
    void caretMoved(bool keepGoalColumn = false);
    void restartBlink();
    void moveCaret(int pos, bool extend, bool keepGoalColumn = false);
    int wordStart(int pos) const;
    int wordEnd(int pos) const;
    void selectWordAt(int pos);
    void typeText(const QString& text);
    void deleteBackward(bool word);
    void deleteForward(bool word);
    bool handleStandardKey(QKeyEvent* e);
    static bool isStandardEditKey(QKeyEvent* e);
    void dragScroll();
    struct GlyphRuns;
    void paintLine(QPainter& p, GlyphRuns& runs, int line, int y, Selection sel, int firstCol, int lastCol,
                   const std::vector<LineFormatter::Span>* spans) const;
    unsigned char byteAt(int pos) const;
    void layoutSideBars();
    void repaintSideBars();

    std::unique_ptr<DocumentEditor> m_editor;

    QFont m_baseFont;
    int m_zoomSteps = 0;
    int m_cellWidth = 8;
    int m_lineHeight = 16;
    int m_ascent = 12;
    // Bytes whose glyph the main font draws exactly one cell wide; the rest
    // (control pictures from a fallback font) are drawn one by one, centred.
    bool m_gridGlyph[256] = {};
    // Each grid byte's glyph in m_rawFont, the view's font.
    quint32 m_glyphIndex[256] = {};
    QRawFont m_rawFont;
    QFont m_pictureFont;
    bool m_changed = false;
    // The lines the edits since the last repaint request changed; to the
    // bottom (INT_MAX) once lines came or went.
    int m_changedFirst = 0;
    int m_changedLast = -1;
    // The lines of the selection's ends as last asked to be painted.
    int m_shownStartLine = 0;
    int m_shownEndLine = 0;
    std::unique_ptr<GlyphRuns> m_glyphRuns;
    bool m_wasModified = false;
    // What undoAvailable, redoAvailable and copyAvailable said last.
    bool m_couldUndo = false;
    bool m_couldRedo = false;
    bool m_couldCopy = false;
    // While a whole text is loaded: afterLoad measures the lines then.
    bool m_loading = false;
    // The widest line in cells; it only grows until the next load.
    int m_maxColumns = 0;
    // The column the caret keeps over Up, Down, Page Up and Page Down.
    int m_goalColumn = -1;

    bool m_caretShown = true;
    QBasicTimer m_blinkTimer;
    QBasicTimer m_dragScrollTimer;
    QBasicTimer m_measureTimer;
    bool m_selecting = false;   // the left button selects
    bool m_byWords = false;     // a double click's drag selects whole words
    int m_wordAnchorStart = 0;  // the word a double click selected
    int m_wordAnchorEnd = 0;
    QPoint m_lastMousePos;
    int m_dropCaret = -1;
    QString m_preedit;

    // Column marks of the last long line asked about: the column at every
    // kMarkStep-th byte from its start, so that a position far into a long
    // line is found without counting the whole line each time.
    static constexpr int kMarkStep = 4096;
    mutable int m_markLineStart = -1;
    mutable std::vector<int> m_marks;
    mutable quint64 m_markRevision = 0;
    quint64 m_revision = 0;
    struct LineStart {
        long long revision = -1;
        int line = -1;
        int start = 0;
    };
    mutable std::array<LineStart, 8> m_lineStarts;
    mutable quint64 m_caretLineRevision = ~quint64(0);
    mutable int m_caretLinePosition = -1;
    mutable int m_caretLine = 0;

    struct Overlay {
        QPointer<QObject> owner;
        LineOverlay* overlay;
    };
    std::vector<Overlay> m_overlays;
    std::vector<QPointer<QWidget>> m_sideBars;
    QPointer<QObject> m_formatterOwner;
    LineFormatter* m_formatter = nullptr;
};

}  // namespace kez
