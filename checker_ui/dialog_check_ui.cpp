#include "checker_ui/dialog_check_ui.h"

#include "checker_ui/check_dialogs.h"
#include "view/dialog_runner.h"
#include "view/edit_control.h"
#include "view/user_prompts.h"
#include "view/view_services.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QStyle>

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

// The Debug dialog reports on the line selected behind it; where the dialog
// would come up over that line it goes just below it, or above it when the
// screen has no room below.
void keepLineInSight(QDialog& dialog, QWidget* view)
{
    auto* edit = dynamic_cast<EditControl*>(view);
    QWidget* owner = dialog.parentWidget();
    if (!edit || !edit->isVisible() || !owner)
        return;
    const QRect caret = edit->cursorRect(edit->getSel().start);
    const QRect line(edit->viewport()->mapToGlobal(QPoint(0, caret.top())),
                     QSize(edit->viewport()->width(), caret.height()));

    const int titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
    QRect placed(QPoint(0, 0), dialog.size() + QSize(0, titleBar));
    placed.moveCenter(owner->window()->frameGeometry().center());
    if (!placed.intersects(line)) {
        dialog.move(placed.topLeft());
        return;
    }
    const QRect screen = owner->screen() ? owner->screen()->availableGeometry() : QRect();
    if (screen.isEmpty() || line.bottom() + 1 + placed.height() <= screen.bottom())
        placed.moveTop(line.bottom() + 1);
    else
        placed.moveBottom(line.top() - 1);
    dialog.move(placed.topLeft());
}

}  // namespace

DialogCheckUi::DialogCheckUi(ViewServices& services, QWidget* parent) : m_services(services), m_parent(parent) {}

QWidget* DialogCheckUi::parentWindow() const
{
    if (m_parent)
        return m_parent->window();
    return QApplication::activeWindow();
}

bool DialogCheckUi::askStartAtCaretLine()
{
    NormalCursor normal;
    return m_services.prompts->messageBox(QString::fromLatin1(kStartDebugQuestion), UserPrompts::Buttons::YesNo,
                                          UserPrompts::Icon::Question)
        == UserPrompts::Answer::Yes;
}

CheckUi::LineAnswer DialogCheckUi::showLineReport(const std::string& lineReport)
{
    NormalCursor normal;
    CDebugDialog dialog(parentWindow());
    dialog.m_strText = lineReport;
    keepLineInSight(dialog, m_parent);
    return m_services.dialogs->run(dialog) == QDialog::Accepted ? LineAnswer::NextLine : LineAnswer::ExitDebug;
}

void DialogCheckUi::showScriptReport(const std::string& scriptReport)
{
    NormalCursor normal;
    CCheckReportDialog dialog(parentWindow());
    dialog.m_strText = scriptReport;
    m_services.dialogs->run(dialog);
    m_chosenLine = dialog.GetChosenLine();
}

}  // namespace kez
