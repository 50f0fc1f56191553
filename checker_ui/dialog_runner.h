#pragma once
// The one place where the check dialogs are run modally, so that tests can
// answer them instead: a test installs its own runner, which may show the
// dialog without a modal loop, press its keys and buttons, and return the
// dialog's result.

class QDialog;

namespace kez {

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Runs dialog to its end and returns its result (QDialog::Accepted or Rejected).
    virtual int run(QDialog& dialog) = 0;
};

// The runner in force: a modal loop (QDialog::exec) unless a test installed another.
DialogRunner& dialogRunner();
// Installs runner (not owned); nullptr restores the modal loop.
void setDialogRunner(DialogRunner* runner);

}  // namespace kez
