#pragma once
// The syntax checker's report-side entry points: checkText, one check run on
// a byte string with the line reports that Syntax Debug and kez-check --lines
// show, and the same in place for kez-check. The results as data are in
// analysis.h.

#include "checker/analysis.h"
#include "textcore/text_snapshot.h"

#include <functional>
#include <string>
#include <string_view>

namespace kez {

// Called with the zero-based line index and the completed line report.
using LineReportHandler = std::function<void(long long line, const std::string& lineReport)>;
// Called with every fault as the run finds it.
using FaultHandler = std::function<void(const Fault& fault)>;

// Checks text (bytes; lines end with CR LF) for its reports: the result has
// no declared names (analyse() gives them). With onLineReport, every line
// from the zero-based firstReportedLine on hands over its completed report
// after it has been examined, as Syntax Debug shows them.
CheckResult checkText(std::string_view text, const LineReportHandler& onLineReport = {},
                      long long firstReportedLine = 0);

// The same on a snapshot, read piece by piece where it lies.
CheckResult checkText(const TextSnapshot& text, const LineReportHandler& onLineReport = {},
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

}  // namespace kez
