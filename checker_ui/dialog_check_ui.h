#pragma once
// The editor's side of a check run: the start-line question in a message box
// and the Debug and Check Report dialogs, parented to the window of the view
// being checked, shown through the view's services.

#include "checker_ui/check_ui.h"

#include <QPointer>
#include <QWidget>

namespace kez {

class ViewServices;

class DialogCheckUi final : public CheckUi {
public:
    // parent: the window the dialogs belong to; nullptr for the active window.
    explicit DialogCheckUi(ViewServices& services, QWidget* parent = nullptr);

    bool askStartAtCaretLine() override;
    LineAnswer showLineReport(const std::string& lineReport) override;
    void showScriptReport(const std::string& scriptReport) override;

    // The one-based script line that a double click in the last Check
    // Report dialog chose; 0 for none.
    long long chosenLine() const { return m_chosenLine; }

private:
    QWidget* parentWindow() const;

    ViewServices& m_services;
    QPointer<QWidget> m_parent;
    long long m_chosenLine = 0;
};

// The question that fixes where Syntax Debug starts.
inline constexpr const char* kStartDebugQuestion = "Start Debug Check at this line?";

}  // namespace kez
