#pragma once
// A shown script view and the events a user's mouse and drags would send it.

#include "tests/support/standalone_view.h"
#include "view/kez_editor_view.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <memory>
#include <string>

namespace kez::test {

inline std::unique_ptr<CKEZEditorView> shown(std::unique_ptr<CKEZEditorView> view, const std::string& bytes, QSize size)
{
    view->resize(size);
    view->show();
    view->setBytes(bytes);
    QApplication::processEvents();
    return view;
}

// A shown view with the given services (which must outlive it).
inline std::unique_ptr<CKEZEditorView> shownView(ViewServices& services, const std::string& bytes,
                                                 QSize size = {600, 400})
{
    return shown(std::make_unique<CKEZEditorView>(services), bytes, size);
}

// A shown view with services of its own.
inline std::unique_ptr<CKEZEditorView> shownView(const std::string& bytes, QSize size = {600, 400})
{
    return shown(std::make_unique<StandaloneView>(), bytes, size);
}

// The viewport point at which a byte position lies: the nearest character
// position of this point is bytePos.
inline QPoint pointAt(CKEZEditorView& view, int bytePos)
{
    return view.cursorRect(bytePos).center();
}

inline void sendMouse(CKEZEditorView& view, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                  : type == QEvent::MouseMove       ? Qt::MouseButtons(Qt::LeftButton)
                                                                    : Qt::MouseButtons(button);
    QWidget* vp = view.viewport();
    QMouseEvent e(type, QPointF(at), QPointF(vp->mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(vp, &e);
}

inline void click(CKEZEditorView& view, QPoint at)
{
    sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

inline void doubleClick(CKEZEditorView& view, QPoint at)
{
    sendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

struct DropResult {
    bool enterAccepted = false;
    bool dropAccepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Drag enter, one drag move and the drop at the same point, as the drag
// loop delivers them.
inline DropResult dropAt(CKEZEditorView& view, QPoint at, const QMimeData& data,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                         Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
{
    DropResult r;
    QWidget* vp = view.viewport();
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(vp, &enter);
    r.enterAccepted = enter.isAccepted();
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(vp, &move);
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(vp, &drop);
    r.dropAccepted = drop.isAccepted();
    r.action = drop.dropAction();
    return r;
}

}  // namespace kez::test
