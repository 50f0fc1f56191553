#include "checker_ui/check_dialogs.h"

#include "checker/report_texts.h"
#include "view/code_page.h"
#include "view/report_edit.h"

#include <QMouseEvent>
#include <QResizeEvent>

namespace kez {

namespace {

using Kind = DialogControl::Kind;
constexpr unsigned kNoTabStop = DialogControl::NoTabStop;

// "Debug KEZ Script", 282 x 116 dialog units. "Next Line" is OK, "Exit
// Debug" Cancel.
constexpr DialogControl kDebugControls[] = {
    {dlg::NextLine, Kind::DefaultButton, "Next Line", 225, 7, 50, 14},
    {dlg::ExitDebug, Kind::Button, "Exit Debug", 225, 24, 50, 14},
    {dlg::DebugText, Kind::MultiLineEdit, "", 7, 7, 211, 102, kNoTabStop},
    {dlg::DebugPicture, Kind::Picture, ":/kez/pictures/debug_picture.png", 236, 75, 24, 21},
};

// "Syntax Check Report": its "Close" is OK.
constexpr DialogControl kReportControls[] = {
    {dlg::NextLine, Kind::DefaultButton, "Close", 225, 7, 50, 14},
    {dlg::ReportText, Kind::MultiLineEdit, "", 7, 7, 211, 102, kNoTabStop},
    {dlg::ReportPicture, Kind::Picture, ":/kez/pictures/report_picture.png", 236, 75, 24, 21},
};

constexpr DialogTemplate kDebugTemplate{dlg::DebugDialog, "Debug KEZ Script", 282, 116, kDebugControls};
constexpr DialogTemplate kReportTemplate{dlg::CheckReportDialog, "Syntax Check Report", 282, 116, kReportControls};

// A report can run to millions of lines (a fault on every line of a long
// script), and the text box spends microseconds on every block it holds. So
// the lines go in by groups: within a group they are joined by line
// separators, which show, move the caret and copy as line breaks all the
// same, and only every group ends a block.
constexpr int kLinesPerBlock = 64;

QString boxText(const std::string& report)
{
    QString text = codepage::toDisplay(report);
    int lines = 0;
    for (QChar& c : text)
        if (c == u'\n' && ++lines % kLinesPerBlock != 0)
            c = QChar::LineSeparator;
    return text;
}

}  // namespace

const DialogTemplate& debugDialogTemplate() { return kDebugTemplate; }
const DialogTemplate& checkReportDialogTemplate() { return kReportTemplate; }

CheckTextDialog::CheckTextDialog(const DialogTemplate& layout, int textId, QWidget* parent)
    : TemplateDialog(layout, parent), m_nTextId(textId)
{
}

ReportEdit* CheckTextDialog::GetTextBox() const
{
    return static_cast<ReportEdit*>(control(m_nTextId));
}

void CheckTextDialog::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate)
        m_strText = codepage::fromDisplay(GetTextBox()->toPlainText());
    else
        GetTextBox()->setPlainText(boxText(m_strText));
}

void CheckTextDialog::showEvent(QShowEvent* event)
{
    // The first showing is the dialog's initialisation: the field goes into
    // the box then, so it can be set any time before.
    if (!m_bExchanged) {
        DoDataExchange(false);
        m_bExchanged = true;
    }
    QDialog::showEvent(event);
}

void CheckTextDialog::accept()
{
    DoDataExchange(true);
    QDialog::accept();
}

CDebugDialog::CDebugDialog(QWidget* parent)
    : CheckTextDialog(debugDialogTemplate(), dlg::DebugText, parent)
{
}

CCheckReportDialog::CCheckReportDialog(QWidget* parent)
    : CheckTextDialog(checkReportDialogTemplate(), dlg::ReportText, parent)
{
    m_templateSize = size();
    for (const DialogControl& c : checkReportDialogTemplate().controls)
        if (QWidget* w = control(c.id))
            m_templateGeometry.insert(w, w->geometry());
    setMinimumSize(m_templateSize);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    GetTextBox()->viewport()->installEventFilter(this);
}

bool CCheckReportDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GetTextBox()->viewport() && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ReportEdit* box = GetTextBox();
        const int position = box->cursorForPosition(static_cast<QMouseEvent*>(event)->position().toPoint()).position();
        // The box's lines as shown (line separators and block ends alike), and
        // the one clicked.
        QString text = box->toPlainText();
        text.replace(QChar::LineSeparator, u'\n');
        const auto clicked = static_cast<std::size_t>(QStringView(text).left(position).count(u'\n'));
        const long long line = report::scriptLineNamedAt(codepage::fromDisplay(text), clicked);
        if (line > 0) {
            m_nChosenLine = line;
            accept();
            return true;
        }
    }
    return CheckTextDialog::eventFilter(watched, event);
}

void CCheckReportDialog::resizeEvent(QResizeEvent* event)
{
    const QSize grown = size() - m_templateSize;
    for (auto it = m_templateGeometry.cbegin(); it != m_templateGeometry.cend(); ++it) {
        QRect r = it.value();
        if (it.key() == GetTextBox())
            r.setSize(r.size() + grown);
        else
            r.translate(grown.width(), 0);
        it.key()->setGeometry(r);
    }
    CheckTextDialog::resizeEvent(event);
}

}  // namespace kez
