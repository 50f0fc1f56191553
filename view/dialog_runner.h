#pragma once
// The one place where the program's own dialogs (Preferences, About, Find,
// Replace, the check dialogs) are run modally, so that tests can answer them
// instead: a test puts its own runner in its ViewServices, which may show the
// dialog without a modal loop, press its keys and buttons, and return the
// dialog's result.

class QDialog;

namespace kez {

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Runs dialog to its end and returns its result (QDialog::Accepted or
    // Rejected, or the id a dialog ends with through done()).
    virtual int run(QDialog& dialog) = 0;
};

// The program's runner: a modal loop (QDialog::exec).
class ModalDialogRunner final : public DialogRunner {
public:
    int run(QDialog& dialog) override;
};

}  // namespace kez
