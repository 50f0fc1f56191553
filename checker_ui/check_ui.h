#pragma once
// What a check run asks of its user side: the dialogs in the editor, printing
// in kez-check, scripted answers in tests.

#include <string>

namespace kez {

class CheckUi {
public:
    enum class LineAnswer { NextLine, ExitDebug };

    virtual ~CheckUi() = default;

    // Syntax Debug only: "Start Debug Check at this line?". true (Yes) starts
    // at the line of the caret or selection start, false (No) at line 0.
    virtual bool askStartAtCaretLine() = 0;
    // Syntax Debug: shows one completed line report.
    virtual LineAnswer showLineReport(const std::string& lineReport) = 0;
    // Both modes, after the last line: shows the completed script report.
    virtual void showScriptReport(const std::string& scriptReport) = 0;
};

}  // namespace kez
