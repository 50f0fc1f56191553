#include "view/view_mouse.h"

#include "resources/menu_table.h"
#include "textcore/line_ends.h"
#include "view/drag_drop.h"
#include "view/kez_editor_view.h"
#include "view/view_services.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimerEvent>

#include <algorithm>
#include <memory>

namespace kez {

namespace {

bool offersText(const QMimeData* data)
{
    return data && (data->hasFormat(QString::fromLatin1(EditControl::kBytesMimeType)) || data->hasText());
}

// Copy while Ctrl is held, else move; whichever of the two the source allows.
Qt::DropAction dropActionFor(const QDropEvent* e)
{
    const Qt::DropActions possible = e->possibleActions();
    const Qt::DropAction wanted = e->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction;
    if (possible & wanted)
        return wanted;
    if (possible & Qt::CopyAction)
        return Qt::CopyAction;
    if (possible & Qt::MoveAction)
        return Qt::MoveAction;
    return Qt::IgnoreAction;
}

// How often a drag held in an edge strip scrolls again.
constexpr int kEdgeRepeatMs = 100;

}  // namespace

ViewMouse* ViewMouse::attach(CKEZEditorView& view)
{
    return new ViewMouse(view);
}

ViewMouse::ViewMouse(CKEZEditorView& view)
    : QObject(&view), m_view(view), m_viewObject(&view), m_viewport(view.viewport())
{
    m_view.viewport()->setAcceptDrops(true);
    m_view.viewport()->installEventFilter(this);
    m_view.installEventFilter(this);
}

int ViewMouse::charFromPos(const QPoint& viewportPos) const
{
    return m_view.positionAt(viewportPos);
}

bool ViewMouse::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as plain pointers: events still arrive while the view is
    // being torn down, when its members may no longer be called.
    if (watched == m_viewObject) {
        // The context-menu key: the menu opens at the caret. A mouse-made
        // request was answered on the press already.
        if (event->type() != QEvent::ContextMenu)
            return false;
        auto* e = static_cast<QContextMenuEvent*>(event);
        if (e->reason() == QContextMenuEvent::Keyboard)
            openContextMenu(m_view.viewport()->mapToGlobal(m_view.cursorRect().bottomLeft()));
        return true;
    }
    if (watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton) {
            openContextMenu(e->globalPosition().toPoint());
            return true;
        }
        return e->button() == Qt::LeftButton && leftButtonDown(e);
    }
    case QEvent::MouseMove:
        return mouseMove(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
            && leftButtonUp(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonDblClick:
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
            && leftButtonDoubleClick(static_cast<QMouseEvent*>(event));
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
            openContextMenu(m_view.viewport()->mapToGlobal(m_view.cursorRect().bottomLeft()));
        return true;
    case QEvent::DragEnter:
        return dragEnter(static_cast<QDragMoveEvent*>(event));
    case QEvent::DragMove:
        return dragOver(static_cast<QDragMoveEvent*>(event));
    case QEvent::DragLeave:
        m_edgeTimer.stop();
        m_view.setDropCaret(-1);
        return true;
    case QEvent::Drop:
        m_edgeTimer.stop();
        m_view.setDropCaret(-1);
        return drop(static_cast<QDropEvent*>(event));
    default:
        return false;
    }
}

// ------------------------------------------------------------ drag source

bool ViewMouse::leftButtonDown(QMouseEvent* e)
{
    m_bDragPending = false;
    const int i = charFromPos(e->position().toPoint());
    const Selection sel = m_view.getSel();
    m_view.SetDragRange(sel.start, sel.end);
    if (sel.start == sel.end || i < sel.start || i > sel.end)
        return false;  // the edit control places the caret or selects
    // Inside the selection, its ends included: the press may become a drag.
    // Until the pointer has moved far enough it is kept from the control, so
    // that a click released in place leaves the selection as it was.
    m_bDragPending = true;
    m_pressPos = e->position().toPoint();
    return true;
}

bool ViewMouse::mouseMove(QMouseEvent* e)
{
    if (!m_bDragPending)
        return false;
    if (!(e->buttons() & Qt::LeftButton)) {
        m_bDragPending = false;
        return false;
    }
    if ((e->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_bDragPending = false;
        startDrag();
    }
    return true;
}

bool ViewMouse::leftButtonUp(QMouseEvent*)
{
    if (!m_bDragPending)
        return false;
    m_bDragPending = false;
    return true;
}

void ViewMouse::startDrag()
{
    m_view.SetDragFromHere(true);
    const std::string text = m_view.selectedText();
    m_view.setSel(m_view.GetDragStart(), m_view.GetDragEnd());
    m_view.scrollCaret();

    auto* drag = new QDrag(&m_view);
    drag->setMimeData(m_view.mimeDataForBytes(text));
    m_view.SetDragSource(drag);
    const QPointer<QDrag> guard(drag);
    m_view.services().runDrag(*drag);
    // Whatever the loop reports, the text here stays: a move within this
    // view was done by the drop, and a move to another window leaves it.
    if (guard)
        guard->deleteLater();
    m_view.SetDragSource(nullptr);
    m_view.SetDragFromHere(false);
}

// ------------------------------------------------------------ drop target

bool ViewMouse::dragEnter(QDragMoveEvent* e)
{
    const Qt::DropAction action = offersText(e->mimeData()) ? dropActionFor(e) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        e->ignore();
        return true;
    }
    e->setDropAction(action);
    e->accept();
    return true;
}

bool ViewMouse::dragOver(QDragMoveEvent* e)
{
    const QPoint pos = e->position().toPoint();
    const Qt::DropAction action = offersText(e->mimeData()) ? dropActionFor(e) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction || pos.x() < 0) {
        m_view.setDropCaret(-1);
        e->ignore();
        return true;
    }
    if (scrollNearEdges(pos)) {
        m_edgePos = pos;
        if (!m_edgeTimer.isActive())
            m_edgeTimer.start(kEdgeRepeatMs, this);
    } else {
        m_edgeTimer.stop();
    }
    m_view.setDropCaret(charFromPos(pos));
    e->setDropAction(action);
    e->accept();
    return true;
}

void ViewMouse::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_edgeTimer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    if (!scrollNearEdges(m_edgePos))
        m_edgeTimer.stop();
}

bool ViewMouse::scrollNearEdges(const QPoint& pos)
{
    const QRect area = m_view.viewport()->rect();
    // The area's right and bottom sides lie just outside it.
    const int lines = edgeScrollStep(pos.y(), area.top(), area.top() + area.height());
    const int chars = edgeScrollStep(pos.x(), area.left(), area.left() + area.width());
    if (lines == 0 && chars == 0)
        return false;
    // The vertical bar counts lines; the horizontal one pixels.
    QScrollBar* v = m_view.verticalScrollBar();
    QScrollBar* h = m_view.horizontalScrollBar();
    v->setValue(v->value() + lines);
    h->setValue(h->value() + chars * m_view.fontMetrics().horizontalAdvance(QLatin1Char('x')));
    return true;
}

bool ViewMouse::drop(QDropEvent* e)
{
    const Qt::DropAction action = offersText(e->mimeData()) ? dropActionFor(e) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        e->ignore();
        return true;
    }
    std::string dropped = EditControl::bytesFromMimeData(e->mimeData());
    // Plain text from other programs ends at a zero byte (some send one as
    // its end). The view's own format carries the script's bytes as they
    // are, zero bytes included, so that a move loses nothing.
    if (!e->mimeData()->hasFormat(QString::fromLatin1(EditControl::kBytesMimeType))) {
        dropped.erase(std::min(dropped.find('\0'), dropped.size()));
        const QString text = e->mimeData()->text();
        const qsizetype end = text.indexOf(QChar(0));
        m_view.reportReplaced(end < 0 ? QStringView(text) : QStringView(text).left(end));
    }
    const std::string text = withCrLfLineEnds(dropped);  // in the script's CR LF form
    int i = charFromPos(e->position().toPoint());
    const bool fromHere = m_view.GetDragFromHere();
    const bool move = fromHere && action == Qt::MoveAction;
    const int dragStart = m_view.GetDragStart();
    const int dragEnd = m_view.GetDragEnd();
    if (fromHere) {
        const OwnDrop own = ownDrop(i, dragStart, dragEnd, move);
        if (own.changesNothing) {
            m_view.SetDragFromHere(false);
            m_view.setSel(dragStart, dragEnd);
            e->setDropAction(Qt::IgnoreAction);
            e->accept();
            return true;
        }
        i = own.insertAt;
    }
    {
        CompoundEdit edit(m_view);
        if (move) {
            m_view.setSel(dragStart, dragEnd);
            m_view.scrollCaret();
            m_view.clearSel();
        }
        m_view.setSel(i, i);
        m_view.scrollCaret();
        m_view.replaceSel(text, true);
    }
    m_view.setSel(i, i + static_cast<int>(text.size()));
    m_view.scrollCaret();
    m_view.SetDragFromHere(false);
    m_view.setModified(true);
    e->setDropAction(action);
    e->accept();
    return true;
}

// ----------------------------------------------------------- double click

bool ViewMouse::leftButtonDoubleClick(QMouseEvent* e)
{
    // Qt sends the second press of a double click as a press first; inside
    // the selection that press made a drag pending. A double click never
    // drags: dragging on would carry the selection the double click makes
    // while the drop removed the one recorded at the press.
    m_bDragPending = false;
    const int i = charFromPos(e->position().toPoint());
    const Selection sel = m_view.getSel();
    if (!(sel.start < i && i < sel.end))
        return false;  // the control selects the word under the pointer
    const int a = m_view.lineIndex(m_view.lineFromChar(i));
    const int n = m_view.lineLength(i);
    const bool wholeLine = sel.start == a && sel.end == a + n;
    const bool beyondLine = sel.start < a || sel.end > a + n;
    if (wholeLine || beyondLine)
        m_view.setSel(i, i);
    else
        m_view.setSel(a, a + n);
    m_view.scrollCaret();
    return true;
}

// ----------------------------------------------------------- context menu

void ViewMouse::openContextMenu(const QPoint& globalPos)
{
    // The script view's menu, built by the main window with the toolbar's
    // pictures; its commands reach the active view through the command routing.
    const std::unique_ptr<QMenu> menu = m_view.services().popupMenu(menu::Context, &m_view);
    if (!menu)
        return;
    m_view.SetContextMenu(menu.get());
    m_view.services().showMenu(*menu, globalPos);
    m_view.SetContextMenu(nullptr);
}

}  // namespace kez
