#pragma once
// The syntax checker's entry points: CheckSyntax, the editor's Syntax Check
// and Syntax Debug on a text behind the edit operations, and checkText, the
// same check on a plain byte string for kez-check and tests.

#include "check_ui.h"
#include "edit_operations.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kez {

struct Fault {
    long long line = 0;   // one-based
    std::string message;  // the bare fault text, as "Unrecognised function (foo)"
    bool operator==(const Fault&) const = default;
};

struct CheckResult {
    std::vector<Fault> faults;        // in report order
    long long parenthesisCount = 0;   // opening minus closing, whole run
    long long lineCount = 0;          // lines examined
    std::string scriptReport;         // as the Check Report dialog shows it

    bool hasFaults() const { return !faults.empty(); }
};

// Called with the zero-based line index and the completed line report.
using LineReportHandler = std::function<void(long long line, const std::string& lineReport)>;
// Called with every fault as the run finds it.
using FaultHandler = std::function<void(const Fault& fault)>;

// Checks text (bytes; lines end with CR LF). With onLineReport, every line
// from the zero-based firstReportedLine on hands over its completed report
// after it has been examined, as Syntax Debug shows them.
CheckResult checkText(std::string_view text, const LineReportHandler& onLineReport = {},
                      long long firstReportedLine = 0);

// The same on a text held in a string, without copying its last line: the
// run's line break is appended to text for the run and removed afterwards.
CheckResult checkTextInPlace(std::string& text, const LineReportHandler& onLineReport = {},
                             long long firstReportedLine = 0);

// The same, handing every fault to onFault as it is found instead of keeping
// it, so that a report of any length takes no memory: the result's faults
// are empty and its script report holds only the ending that follows the
// faults' entries (report::appendScriptEntry writes an entry).
CheckResult checkTextInPlace(std::string& text, const FaultHandler& onFault,
                             const LineReportHandler& onLineReport = {}, long long firstReportedLine = 0);

// One check run on the text, its reports shown through ui. debug false is
// Syntax Check: the script report, then the caret at the start of the text.
// debug true is Syntax Debug: asks for the start line, selects and scrolls to
// every line before examining it, shows the line reports from the start line
// on and stops at "Exit Debug" (caret at the start of the line just shown).
// The text is the same afterwards.
void CheckSyntax(EditOperations& text, CheckUi& ui, bool debug);

}  // namespace kez
