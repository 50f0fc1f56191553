#include "view/call_hint.h"

#include "language/call_form.h"
#include "view/code_page.h"
#include "view/kez_editor_view.h"
#include "view/writing_help.h"
#include "view/view_services.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>

namespace kez {

CallHint* CallHint::attach(CKEZEditorView& view)
{
    return new CallHint(view);
}

CallHint::CallHint(CKEZEditorView& view)
    : QObject(&view), m_view(view)
{
    setObjectName(QStringLiteral("callHint"));
    m_hint = new QLabel(&view, kFloatingWindowFlags);
    m_hint->setObjectName(QStringLiteral("callHintLabel"));
    setUpFloatingWindow(*m_hint, true);
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hint->setMargin(2);
    m_hint->setTextFormat(Qt::PlainText);
    connect(&view, &EditControl::selectionChanged, this, &CallHint::update);
    connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, &CallHint::placeHint);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, &CallHint::placeHint);
    view.installEventFilter(this);
}

void CallHint::watchWindow()
{
    // The hint stands over the window: it follows when the window moves.
    QWidget* window = m_view.window();
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window != &m_view ? window : nullptr;
    if (m_window)
        m_window->installEventFilter(this);
}

void CallHint::update()
{
    QString text;
    const Selection sel = m_view.getSel();
    if (sel.start == sel.end) {
        // The lines the enclosing "(" is looked for in, and the caret's line
        // to its end: the call's elements after the caret count as well.
        const int caret = sel.end;
        const int line = m_view.lineFromChar(caret);
        const int from = m_view.lineIndex(std::max(0, line - kLookBackLines));
        const int lineEnd = m_view.lineIndex(line) + m_view.lineLength(caret);
        // Long lines are read only around the caret.
        const int start = std::max(from, caret - kLookBackBytes);
        const std::string window = m_view.textRange(start, std::min(lineEnd, caret + 4096));
        if (const auto form = callFormAt(window, static_cast<std::size_t>(caret - start), kLookBackLines))
            text = codepage::toUnicode(form->marked());
    }
    const bool changed = text != m_text;
    m_text = text;
    placeHint();
    if (changed)
        emit textChanged();
}

void CallHint::placeHint()
{
    if (m_text.isEmpty() || !m_view.services().options.callHintNearCaret() || !m_view.isVisible() || !m_view.hasFocus()) {
        m_hint->hide();
        return;
    }
    m_hint->setFont(m_view.font());
    m_hint->setText(m_text);
    m_hint->adjustSize();
    const QRect area = m_view.viewport()->rect();
    const QRect caret = m_view.cursorRect();
    if (!area.contains(caret.center())) {
        m_hint->hide();
        return;
    }
    QPoint at(caret.left(), caret.top() - m_hint->height() - 1);
    if (at.y() < area.top())
        at.setY(caret.bottom() + 2);
    at.setX(std::max(area.left(), std::min(at.x(), area.right() - m_hint->width())));
    const QRect wanted(at, m_hint->size());
    // Shown only where it fits inside the text area.
    if (!area.contains(wanted)) {
        m_hint->hide();
        return;
    }
    watchWindow();
    m_hint->move(m_view.viewport()->mapToGlobal(at));
    m_hint->show();
}

bool CallHint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_view) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            placeHint();
        return false;
    }
    switch (event->type()) {
    case QEvent::FocusOut:
    case QEvent::Hide:
        m_hint->hide();
        break;
    case QEvent::FocusIn:
    case QEvent::Resize:
    case QEvent::Move:
        placeHint();
        break;
    default:
        break;
    }
    return false;
}

}  // namespace kez
