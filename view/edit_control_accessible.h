#pragma once
// What screen readers see of the edit control: an editable text whose
// characters are the script's bytes in Unicode (Windows-1252, controls as
// themselves), read a line or a range at a time, never the whole text at
// once unless asked for it.

#include "textcore/text_document.h"

#include <QAccessibleWidget>
#include <QString>

namespace kez {

class EditControl;

// What a screen reader is told of one change of the text: where, the
// characters that went and the ones that came. A change too long to be read
// out is told by its length alone.
struct AccessibleTextChange {
    int position = 0;
    QString removed;
    QString inserted;
    bool operator==(const AccessibleTextChange&) const = default;
};
AccessibleTextChange accessibleTextChange(const TextDocument::Change& change, const TextSnapshot& after);

class EditControlAccessible final : public QAccessibleWidget,
                                    public QAccessibleTextInterface,
                                    public QAccessibleEditableTextInterface {
public:
    explicit EditControlAccessible(EditControl* control);

    // Makes QAccessible create one of these for every edit control.
    static void installFactory();

    void* interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    // --- QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;

    // --- QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    EditControl* control() const;
};

}  // namespace kez
