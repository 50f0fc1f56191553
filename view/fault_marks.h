#pragma once
// FaultMarks: the faults of a script as its view shows them while typing: a
// wavy underline under each fault's word (the whole line where the fault has
// no word), a mark in a narrow margin left of the text, and the message as
// the tooltip of either. The faults come in whole from a check of the current
// text (setFaults) and from then on follow every edit of the document until
// the next hand-over: a fault after an edit moves with its bytes (lines below
// an insertion shift down), a fault whose bytes were all removed goes.
//
// Each fault keeps the byte span it marks, so that following an edit needs
// no line index of the text before it.

#include "textcore/text_document.h"
#include "view/edit_control.h"

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace kez {

struct Fault;
class TextSnapshot;

struct FaultMark {
    int line = 0;        // zero-based, in the current text
    int begin = 0;       // the word's bytes [begin, end); without a word, the
    int end = 0;         // line's bytes when the fault was handed in
    bool hasWord = false;
    QString message;     // as the script report writes it
    bool operator==(const FaultMark&) const = default;
};

// The marks of the faults of text, as a check of it reported them. Reads
// only the snapshot: safe on any thread.
std::vector<FaultMark> faultMarksOf(const std::vector<Fault>& faults, const TextSnapshot& text);

class FaultMarks : public QObject, public LineOverlay {
    Q_OBJECT

public:
    // Draws on control, whose child it becomes; the margin is a side bar of it.
    explicit FaultMarks(EditControl& control);
    ~FaultMarks() override;

    // The marks of the current text (in order of position), in place of the ones shown.
    void setFaults(std::vector<FaultMark> marks);
    void clear();
    const std::vector<FaultMark>& marks() const { return m_marks; }
    int count() const { return static_cast<int>(m_marks.size()); }

    // Hidden: no margin, no underlines, no marks kept (checking is off).
    void setShown(bool shown);
    bool isShown() const { return m_shown; }

    // The fault after the selection (forward) or before it, wrapping; -1
    // when there is none. Going on from a fault just gone to reaches its
    // neighbour even where several share a place.
    int nextFault(bool forward) const;
    // Selects the fault's word (without one, the caret goes to the start of
    // its line) and scrolls it into view.
    void goToFault(int index);
    // "Line N: message", as the message pane shows a fault.
    QString describe(int index) const;

    // The messages of the faults under a point of the viewport, one a line;
    // empty when there is none.
    QString messagesAt(const QPoint& viewportPos) const;
    // The messages of the faults on a line, one a line.
    QString messagesOnLine(int line) const;
    // The span a fault's underline covers now.
    std::pair<int, int> underlineSpan(const FaultMark& mark) const;
    // The underline's colour in the control's palette.
    QColor underlineColor() const;

    QWidget* margin() const;
    EditControl& control() const { return m_control; }

    // Draws the underlines of the lines on screen.
    void paintOverlay(QPainter& p, int firstLine, int lastLine) override;

signals:
    // The list was replaced or lost faults.
    void faultsReset();
    // Faults moved to other lines; the list itself is the same.
    void faultsMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    class Margin;

    void documentChanged(const TextDocument::Change& c);
    QPixmap waveTile(int lineHeight) const;
    const QPixmap& waveStrip(int lineHeight, int width) const;
    // The marks on the lines first to last (indexes [begin, end)).
    std::pair<std::size_t, std::size_t> marksOnLines(int first, int last) const;

    EditControl& m_control;
    QWidget* m_viewport = nullptr;
    Margin* m_margin = nullptr;
    std::vector<FaultMark> m_marks;
    bool m_shown = true;
    // Cleared when this object goes; the document's listener checks it.
    std::shared_ptr<FaultMarks*> m_alive;
    mutable QPixmap m_waveTile;
    mutable QColor m_waveColor;
    mutable QPixmap m_waveStrip;
    mutable QPixmap m_waveStripTile;  // the tile the strip was made of
    // The fault F8 last went to, while the selection is still its word.
    mutable int m_current = -1;
};

}  // namespace kez
