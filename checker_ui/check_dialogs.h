#pragma once
// The two dialogs of a check run: the Debug dialog shows one line report of
// Syntax Debug and steps on or leaves; the Check Report dialog shows the
// script report at the end of both commands. Both are modal and live for one
// showing; their text box holds m_strText, and what the user types there is
// discarded.

#include "view/dialog_template.h"

#include <string>

namespace kez {

class ReportEdit;

// Ids of the two dialogs and of their controls.
namespace dlg {
inline constexpr int DebugDialog = 155;
inline constexpr int CheckReportDialog = 156;
inline constexpr int NextLine = 1;    // also "Close" of the report dialog
inline constexpr int ExitDebug = 2;
inline constexpr int DebugText = 1037;
inline constexpr int ReportText = 1036;
inline constexpr int DebugPicture = 157;
inline constexpr int ReportPicture = 158;
}  // namespace dlg

const DialogTemplate& debugDialogTemplate();
const DialogTemplate& checkReportDialogTemplate();

// A dialog built from its template whose one field is exchanged with its text box.
// It is the common part of the two dialogs, so it names as they do: its own
// methods PascalCase, Qt's virtuals (accept, showEvent) camelCase.
class CheckTextDialog : public TemplateDialog {
    Q_OBJECT
public:
    std::string m_strText;  // the report, 8-bit, CR LF line breaks

    ReportEdit* GetTextBox() const;

    // Data exchange: false puts m_strText into the text box, true reads it back.
    void DoDataExchange(bool saveAndValidate);

    void accept() override;

protected:
    CheckTextDialog(const DialogTemplate& layout, int textId, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    int m_nTextId;
    bool m_bExchanged = false;
};

// "Debug KEZ Script": "Next Line" (Enter) accepts, "Exit Debug" (Esc) rejects.
class CDebugDialog final : public CheckTextDialog {
    Q_OBJECT
public:
    explicit CDebugDialog(QWidget* parent = nullptr);
};

// "Syntax Check Report": "Close" or Esc; the result is not used. A double
// click on a line of the report that names a script line closes it as well,
// with that line chosen. It may be made larger than its template, which is
// its smallest size: the report box grows, the button and picture keep to
// the right edge.
class CCheckReportDialog final : public CheckTextDialog {
    Q_OBJECT
public:
    explicit CCheckReportDialog(QWidget* parent = nullptr);

    // The one-based script line a double click chose, 0 for none.
    long long GetChosenLine() const { return m_nChosenLine; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    long long m_nChosenLine = 0;
    QSize m_templateSize;
    QHash<QWidget*, QRect> m_templateGeometry;
};

}  // namespace kez
