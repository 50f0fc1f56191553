#pragma once
// Dialog layouts as data: each dialog is one template of controls placed in
// dialog units (dialog_units.h), laid out in the dialog font.

#include <QMap>
#include <QRect>
#include <QSize>
#include <span>

class QDialog;
class QWidget;

namespace kez {

enum class ControlKind {
    DefaultButton,  // push button that Enter presses
    Button,
    ReportEdit,     // multi-line edit box with border and vertical scroll bar, no tab stop
    Picture,        // bitmap at its own size, sunken with border
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;  // button text, or the picture's resource path
    QRect rect;        // dialog units
    int result = 0;    // buttons: the dialog's result when pressed (0 for none)
};

struct DialogTemplate {
    int id;
    const char* title;
    QSize size;  // dialog units, client area
    std::span<const ControlTemplate> controls;
};

// Builds the template's controls on dialog (title, font, fixed size, no
// system menu) and returns them by control id.
QMap<int, QWidget*> buildDialog(QDialog& dialog, const DialogTemplate& layout);

}  // namespace kez
