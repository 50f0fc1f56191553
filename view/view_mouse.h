#pragma once
// The script view's own mouse handling, on its viewport: a left press inside
// the selection drags the selected text, the view takes dropped text (move,
// or copy with Ctrl), scrolls while a drag nears the edges of the text area,
// widens a double click inside a selection to the whole line, and opens the
// context menu on the right button without moving the caret. The drag loop,
// the menu and the way it is shown are the view's services'.
//
// Positions are the script's byte positions at any text size.

#include <QBasicTimer>
#include <QObject>
#include <QPoint>


class CKEZEditorView;
class QDrag;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QMouseEvent;

namespace kez {

class ViewMouse final : public QObject {
    Q_OBJECT

public:
    // Gives view its mouse handling; the handler lives as long as the view.
    static ViewMouse* attach(CKEZEditorView& view);

    // The byte position nearest a viewport point.
    int charFromPos(const QPoint& viewportPos) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    explicit ViewMouse(CKEZEditorView& view);

    bool leftButtonDown(QMouseEvent* e);
    bool mouseMove(QMouseEvent* e);
    bool leftButtonUp(QMouseEvent* e);
    bool leftButtonDoubleClick(QMouseEvent* e);
    void startDrag();
    void openContextMenu(const QPoint& globalPos);

    bool dragEnter(QDragMoveEvent* e);
    bool dragOver(QDragMoveEvent* e);
    bool drop(QDropEvent* e);
    // Scrolls by the edge steps for pos; false when pos is in no edge strip.
    bool scrollNearEdges(const QPoint& pos);

    CKEZEditorView& m_view;
    const QObject* m_viewObject;
    const QObject* m_viewport;
    bool m_bDragPending = false;  // a press inside the selection, not yet a drag
    QPoint m_pressPos;
    // A drag held still at an edge goes on scrolling, as if dragged over again.
    QBasicTimer m_edgeTimer;
    QPoint m_edgePos;
};

}  // namespace kez
