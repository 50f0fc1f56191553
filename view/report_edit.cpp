#include "view/report_edit.h"

#include <QKeyEvent>

namespace kez {

ReportEdit::ReportEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::ClickFocus);
}

void ReportEdit::keyPressEvent(QKeyEvent* event)
{
    const bool plainEnter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plainEnter) {
        event->ignore();  // the dialog presses its default button
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace kez
