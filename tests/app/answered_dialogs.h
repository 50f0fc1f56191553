#pragma once
// A dialog runner for tests that need no state of their own: every modal
// dialog is answered by one function.

#include "view/dialog_runner.h"

#include <QDialog>

#include <functional>

namespace kez::test {

class AnsweredDialogs final : public DialogRunner {
public:
    using Answer = std::function<int(QDialog&)>;

    explicit AnsweredDialogs(Answer a = {}) : answer(std::move(a)) {}
    AnsweredDialogs(const AnsweredDialogs&) = delete;
    AnsweredDialogs& operator=(const AnsweredDialogs&) = delete;

    // Without an answer a dialog is cancelled.
    int run(QDialog& dialog) override { return answer ? answer(dialog) : int(QDialog::Rejected); }

    Answer answer;
};

}  // namespace kez::test
