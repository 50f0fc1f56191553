#pragma once
// The Find dialog, and the base it shares with the Replace dialog:
// controls built from the dialog's template (dialog_template.h), the button
// enablement recomputed on every edit, the direction radios and "Match case",
// and "Close" or Escape ending the dialog as Cancel.

#include "view/dialog_template.h"
#include "view/find_replace.h"

#include <span>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kez {

// Ids of the dialogs' controls.
namespace search_control {
inline constexpr int FindNextOk = 1;    // the Find dialog's "Find Next"
inline constexpr int Close = 2;
inline constexpr int FindNext = 1023;   // the Replace dialog's "Find Next"
inline constexpr int Replace = 1022;
inline constexpr int ReplaceAll = 1019;
inline constexpr int FindText = 1018;
inline constexpr int ReplaceText = 1017;
inline constexpr int Up = 1012;
inline constexpr int Down = 1013;
inline constexpr int MatchCase = 1020;
inline constexpr int None = DialogControl::NoId;  // group boxes and static texts
}  // namespace search_control

class SearchDialogBase : public TemplateDialog {
    Q_OBJECT
public:
    // Shows values in the controls and recomputes the buttons.
    void setValues(const SearchState& values);
    // values with the dialog's fields taken from the controls.
    SearchState values(SearchState values) const;

protected:
    SearchDialogBase(QWidget* parent, const DialogTemplate& layout);

    // Enables the command buttons for the texts now in the edit boxes.
    virtual void updateButtons() = 0;
    QString findText() const;
    QString replaceText() const;
    void enable(int id, bool enabled);
    // Ends the dialog with a command button's result.
    void bindCommand(int id, int result);

    void reject() override;

private:
    // The script text behind an edit box: the bytes it was given while the
    // box still shows them, else what the box now holds.
    std::string textOf(int box, const std::string& shown) const;

    QButtonGroup* m_direction = nullptr;
    std::string m_shownFind;
    std::string m_shownReplace;
};

class FindDialog final : public SearchDialogBase {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    static std::span<const DialogControl> layout();

protected:
    void updateButtons() override;
};

// Script text (8-bit, the script's code page) shown in and read from the
// dialogs' edit boxes.
QString toDialogText(const std::string& text);
std::string fromDialogText(const QString& text);

}  // namespace kez
