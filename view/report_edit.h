#pragma once
// The multi-line edit box of the dialog templates (dialog_template.h), such
// as the check dialogs' report box: it wraps long lines, always shows its
// vertical scroll bar, takes the focus only when clicked, and leaves Enter,
// Esc and Tab to the dialog, as a dialog's multi-line edit box without
// "want return" does.

#include <QPlainTextEdit>

namespace kez {

class ReportEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ReportEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kez
