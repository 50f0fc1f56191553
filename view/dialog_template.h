#pragma once
// Dialog layouts as data: each dialog is one template of controls placed in
// dialog units (dialog_units.h) and laid out in the dialog font. A dialog
// (a TemplateDialog) keeps only its table and its own behaviour; buildDialog
// makes the controls.

#include <QDialog>
#include <QHash>

#include <span>

namespace kez {

// One control of a dialog template, in template order, which is also the
// tab order of its tab stops.
struct DialogControl {
    enum class Kind {
        DefaultButton,  // push button that Enter presses
        Button,
        Edit,           // single-line edit box
        MultiLineEdit,  // edit box with border and vertical scroll bar (ReportEdit)
        Radio,
        CheckBox,
        GroupBox,       // etched frame with its title through the top line
        Label,          // static text
        Picture,        // bitmap at its own size, sunken with border; text is its resource path
    };
    enum Flag : unsigned {
        Disabled = 1u << 0,   // starts disabled
        NoTabStop = 1u << 1,  // reached by clicking (radios also by the arrow keys), not by Tab
        ReadOnly = 1u << 2,   // edits: no typing, shown in the dialog's face colour
    };
    // The id of group boxes and static texts, which no code looks up.
    static constexpr int NoId = -1;

    int id;
    Kind kind;
    const char* text;
    int x, y, width, height;  // dialog units
    unsigned flags = 0;
};

struct DialogTemplate {
    int id;             // the dialog's id
    const char* title;
    int width, height;  // dialog units, client area
    std::span<const DialogControl> controls;
    bool closeButton = false;  // a title-bar close button besides the caption
};

// Builds the template's controls on dialog: title, dialog font, fixed size,
// a caption without system menu (plus the close button when asked), controls
// in template order with their tab order, group boxes stacked below the
// controls they frame, and the focus on the first tab stop. Buttons 1 (OK)
// and 2 (Cancel) end the dialog through accept() and reject(); every other
// command is the dialog's own. Returns the controls by id (NoId rows left
// out); each control's object name is its id.
QHash<int, QWidget*> buildDialog(QDialog& dialog, const DialogTemplate& layout);

// A dialog built from its template by buildDialog, its controls looked up by id.
class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    // The control with that id (nullptr for none), for tests and the dialog itself.
    QWidget* control(int id) const { return m_controls.value(id); }

protected:
    TemplateDialog(const DialogTemplate& layout, QWidget* parent);

private:
    QHash<int, QWidget*> m_controls;
};

}  // namespace kez
