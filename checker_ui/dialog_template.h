#pragma once
// Dialog layouts as data: each dialog is one template of controls placed in
// dialog units, the unit of the classic dialog editor (a quarter of the
// dialog font's average character width across, an eighth of its height
// down), so the boxes keep their proportions with the font.

#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <span>

class QDialog;
class QFont;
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
    const char* fontFamily;
    int fontPointSize;
    std::span<const ControlTemplate> controls;
};

// Pixels per dialog unit of a font, as the classic dialog manager measures
// them: the average width of the 52 Latin letters and the font's height.
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
    static DialogBaseUnits of(const QFont& font);
    QRect toPixels(const QRect& dlu) const;
    QSize toPixels(const QSize& dlu) const;
};

// Builds the template's controls on dialog (title, font, fixed size, no
// system menu) and returns them by control id.
QMap<int, QWidget*> buildDialog(QDialog& dialog, const DialogTemplate& layout);

}  // namespace kez
