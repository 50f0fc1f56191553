#pragma once
// A dialog runner for tests that need no state of their own: every modal
// dialog is answered by one function. It is installed while it lives and
// puts back the runner it replaced.

#include "view/dialog_runner.h"

#include <QDialog>

#include <functional>

namespace kez::test {

class AnsweredDialogs final : public DialogRunner {
public:
    using Answer = std::function<int(QDialog&)>;

    explicit AnsweredDialogs(Answer a = {}) : answer(std::move(a)), m_before(setDialogRunner(this)) {}
    ~AnsweredDialogs() override { setDialogRunner(m_before); }
    AnsweredDialogs(const AnsweredDialogs&) = delete;
    AnsweredDialogs& operator=(const AnsweredDialogs&) = delete;

    // Without an answer a dialog is cancelled.
    int run(QDialog& dialog) override { return answer ? answer(dialog) : int(QDialog::Rejected); }

    Answer answer;

private:
    DialogRunner* m_before;
};

}  // namespace kez::test
