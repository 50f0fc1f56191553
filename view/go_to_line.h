#pragma once
// Go To Line (Ctrl+G, Edit menu): the dialog that asks for a line number,
// and moving to a line through the edit operations alone, which the Check
// Report's double click uses as well.

#include "view/dialog_template.h"

class QLineEdit;

namespace kez {

class EditOperations;
class ViewCommandRegistry;

// Puts the caret at the start of the zero-based line (clamped to the text's
// lines) and scrolls it into view.
void goToLine(EditOperations& text, int line);
// Selects the zero-based line without its line break and scrolls it into view.
void selectLine(EditOperations& text, int line);

namespace dlg {
inline constexpr int GoToLineDialog = 160;
inline constexpr int GoToLineNumber = 1040;
inline constexpr int GoToLineLabel = 1041;
}  // namespace dlg

class UserPrompts;
class ViewServices;

const DialogTemplate& goToLineDialogTemplate();

// "Go To Line": a line number from 1 to the script's line count, the caret's
// line to begin with. OK (Enter) takes a number in range; Cancel (Esc) ends.
class GoToLineDialog final : public TemplateDialog {
    Q_OBJECT
public:
    // currentLine and lineCount one-based; a number out of range beeps
    // through prompts.
    GoToLineDialog(UserPrompts& prompts, int currentLine, int lineCount, QWidget* parent = nullptr);

    // The one-based line asked for (valid after the dialog was accepted).
    int line() const { return m_line; }
    QLineEdit* numberBox() const;

    void accept() override;

private:
    UserPrompts& m_prompts;
    int m_lineCount;
    int m_line = 0;
};

// Asks for a line in a GoToLineDialog over view, run through the services'
// dialog runner, and goes there; nothing happens on Cancel. parent: the
// dialog's window.
void runGoToLine(EditOperations& view, ViewServices& services, QWidget* parent);

// Adds Go To Line to the script views' commands.
void addGoToLineCommand(ViewCommandRegistry& registry);

}  // namespace kez
