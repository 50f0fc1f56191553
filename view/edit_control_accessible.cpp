#include "view/edit_control_accessible.h"

#include "view/code_page.h"
#include "view/edit_control.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace kez {

AccessibleTextChange accessibleTextChange(const TextDocument::Change& change, const TextSnapshot& after)
{
    constexpr int kReadOut = 64 * 1024;
    const auto readOut = [](const TextSnapshot& text, int start, int length) {
        return length <= kReadOut ? codepage::toUnicode(text.text(start, start + length))
                                  : QString(length, QChar(u' '));
    };
    return {change.position, readOut(change.before, change.position, change.removed),
            readOut(after, change.position, change.inserted)};
}

namespace {

QAccessibleInterface* createAccessible(const QString& key, QObject* object)
{
    if (key == QLatin1String("kez::EditControl") || key == QLatin1String("CKEZEditorView")) {
        if (auto* control = qobject_cast<EditControl*>(object))
            return new EditControlAccessible(control);
    }
    return nullptr;
}

}  // namespace

EditControlAccessible::EditControlAccessible(EditControl* control)
    : QAccessibleWidget(control, QAccessible::EditableText)
{
}

void EditControlAccessible::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(createAccessible);
        return true;
    }();
    (void)installed;
}

EditControl* EditControlAccessible::control() const
{
    return static_cast<EditControl*>(widget());
}

void* EditControlAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString EditControlAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return text(0, characterCount());
    return QAccessibleWidget::text(t);
}

QAccessible::State EditControlAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.multiLine = true;
    s.selectableText = true;
    s.focusable = true;
    return s;
}

void EditControlAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0)
        return;
    const Selection sel = control()->getSel();
    *startOffset = sel.start;
    *endOffset = sel.end;
}

int EditControlAccessible::selectionCount() const
{
    return control()->hasSelection() ? 1 : 0;
}

void EditControlAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void EditControlAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) {
        const int caret = control()->caretPosition();
        control()->setSel(caret, caret);
    }
}

void EditControlAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        control()->setCaret(startOffset, endOffset);
}

int EditControlAccessible::cursorPosition() const
{
    return control()->caretPosition();
}

void EditControlAccessible::setCursorPosition(int position)
{
    control()->setSel(position, position);
    control()->scrollCaret();
}

QString EditControlAccessible::text(int startOffset, int endOffset) const
{
    return codepage::toUnicode(control()->textRange(startOffset, endOffset));
}

int EditControlAccessible::characterCount() const
{
    return control()->textLength();
}

QRect EditControlAccessible::characterRect(int offset) const
{
    EditControl* c = control();
    QRect r = c->cursorRect(offset);
    r.setWidth(c->cellWidth());
    return QRect(c->viewport()->mapToGlobal(r.topLeft()), r.size());
}

int EditControlAccessible::offsetAtPoint(const QPoint& point) const
{
    EditControl* c = control();
    return c->positionAt(c->viewport()->mapFromGlobal(point));
}

void EditControlAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    control()->setCaret(endIndex, startIndex);
    control()->scrollCaret();
}

QString EditControlAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = offset;
    return {};
}

QString EditControlAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const
{
    EditControl* c = control();
    offset = std::clamp(offset, 0, c->textLength());
    int a = offset;
    int b = offset;
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        b = std::min(offset + 1, c->textLength());
        break;
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        a = c->lineIndex(c->lineFromChar(offset));
        b = a + c->lineLength(offset);
        break;
    case QAccessible::NoBoundary:
        a = 0;
        b = c->textLength();
        break;
    default: {
        // Words and sentences within the line that holds them.
        const int line = c->lineIndex(c->lineFromChar(offset));
        const QString shown = text(line, line + c->lineLength(offset));
        QTextBoundaryFinder finder(boundaryType == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                             : QTextBoundaryFinder::Sentence,
                                   shown);
        finder.setPosition(std::min<int>(offset - line, static_cast<int>(shown.size())));
        const int after = finder.isAtBoundary() ? finder.position() : static_cast<int>(finder.toPreviousBoundary());
        finder.setPosition(std::max(0, after));
        const qsizetype next = finder.toNextBoundary();
        a = line + std::max(0, after);
        b = line + static_cast<int>(next < 0 ? shown.size() : next);
        break;
    }
    }
    *startOffset = a;
    *endOffset = b;
    return text(a, b);
}

void EditControlAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void EditControlAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void EditControlAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    control()->setSel(startOffset, endOffset);
    control()->replaceSel(codepage::fromUnicode(text), true);
}

}  // namespace kez
