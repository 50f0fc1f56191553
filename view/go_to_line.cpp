#include "view/go_to_line.h"

#include "resources/command_ids.h"
#include "textcore/edit_operations.h"
#include "view/dialog_runner.h"
#include "view/kez_editor_view.h"
#include "view/user_prompts.h"
#include "view/view_command_registry.h"
#include "view/view_services.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace kez {

namespace {

using Kind = DialogControl::Kind;

constexpr DialogControl kGoToLineControls[] = {
    {dlg::GoToLineLabel, Kind::Label, "&Line number:", 7, 9, 84, 8},
    {dlg::GoToLineNumber, Kind::Edit, "", 7, 20, 84, 14},
    {1, Kind::DefaultButton, "OK", 99, 7, 50, 14},
    {2, Kind::Button, "Cancel", 99, 24, 50, 14},
};

constexpr DialogTemplate kGoToLineTemplate{dlg::GoToLineDialog, "Go To Line", 156, 45, kGoToLineControls};

int clampedLine(const EditOperations& text, int line)
{
    return std::clamp(line, 0, std::max(0, text.lineCount() - 1));
}

}  // namespace

void goToLine(EditOperations& text, int line)
{
    const int start = text.lineIndex(clampedLine(text, line));
    text.setSel(start, start);
    text.scrollCaret();
}

void selectLine(EditOperations& text, int line)
{
    const int start = text.lineIndex(clampedLine(text, line));
    // Scrolled with the caret at the line start, so that a long line shows
    // from its beginning; then the line is selected.
    text.setSel(start, start);
    text.scrollCaret();
    text.setSel(start, start + text.lineLength(start));
}

const DialogTemplate& goToLineDialogTemplate()
{
    return kGoToLineTemplate;
}

GoToLineDialog::GoToLineDialog(UserPrompts& prompts, int currentLine, int lineCount, QWidget* parent)
    : TemplateDialog(kGoToLineTemplate, parent), m_prompts(prompts), m_lineCount(std::max(1, lineCount))
{
    auto* label = static_cast<QLabel*>(control(dlg::GoToLineLabel));
    label->setText(QStringLiteral("&Line number (1 - %1):").arg(m_lineCount));
    QLineEdit* box = numberBox();
    label->setBuddy(box);
    box->setValidator(new QIntValidator(1, m_lineCount, box));
    box->setText(QString::number(std::clamp(currentLine, 1, m_lineCount)));
    box->selectAll();
    box->setFocus();
}

QLineEdit* GoToLineDialog::numberBox() const
{
    return static_cast<QLineEdit*>(control(dlg::GoToLineNumber));
}

void GoToLineDialog::accept()
{
    bool ok = false;
    const int line = numberBox()->text().toInt(&ok);
    if (!ok || line < 1 || line > m_lineCount) {
        // Out of range: the dialog stays, the number selected for a new one.
        m_prompts.beep();
        numberBox()->selectAll();
        numberBox()->setFocus();
        return;
    }
    m_line = line;
    TemplateDialog::accept();
}

void runGoToLine(EditOperations& view, ViewServices& services, QWidget* parent)
{
    GoToLineDialog dialog(*services.prompts, view.lineFromChar(-1) + 1, view.lineCount(), parent);
    if (services.dialogs->run(dialog) == QDialog::Accepted)
        goToLine(view, dialog.line() - 1);
}

void addGoToLineCommand(ViewCommandRegistry& registry)
{
    registry.add(cmd::GoToLine, [](CKEZEditorView& v, int) { runGoToLine(v, v.services(), v.window()); });
}

}  // namespace kez
