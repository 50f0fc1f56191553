#include "dialog_check_ui.h"

#include "check_dialogs.h"
#include "dialog_runner.h"
#include "user_prompts.h"

#include <QApplication>
#include <QCursor>

namespace kez {

namespace {

// A check of a long script shows the busy cursor; while a dialog or question
// waits for the user the ordinary cursor comes back.
class NormalCursor {
public:
    NormalCursor() : m_busy(QApplication::overrideCursor() != nullptr)
    {
        if (m_busy)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalCursor()
    {
        if (m_busy)
            QApplication::restoreOverrideCursor();
    }
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool m_busy;
};

}  // namespace

DialogCheckUi::DialogCheckUi(QWidget* parent) : m_parent(parent) {}

QWidget* DialogCheckUi::parentWindow() const
{
    if (m_parent)
        return m_parent->window();
    return QApplication::activeWindow();
}

bool DialogCheckUi::askStartAtCaretLine()
{
    NormalCursor normal;
    return prompts().messageBox(QString::fromLatin1(kStartDebugQuestion), UserPrompts::Buttons::YesNo,
                                UserPrompts::Icon::Question)
        == UserPrompts::Answer::Yes;
}

CheckUi::LineAnswer DialogCheckUi::showLineReport(const std::string& lineReport)
{
    NormalCursor normal;
    CDebugDialog dialog(parentWindow());
    dialog.m_strText = lineReport;
    return dialogRunner().run(dialog) == QDialog::Accepted ? LineAnswer::NextLine : LineAnswer::ExitDebug;
}

void DialogCheckUi::showScriptReport(const std::string& scriptReport)
{
    NormalCursor normal;
    CCheckReportDialog dialog(parentWindow());
    dialog.m_strText = scriptReport;
    dialogRunner().run(dialog);
}

}  // namespace kez
