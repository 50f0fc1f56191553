#include "checker.h"

#include "check_run.h"
#include "script_lines.h"

#include <cstring>

namespace kez {

namespace {

// Examines every CR LF-terminated line of text; returns where the rest (the
// last line, without a break) begins.
template <typename LineDone>
std::size_t checkCompleteLines(CheckRun& run, std::string_view text, const LineDone& lineDone)
{
    return forEachCompleteLine(text, [&](std::string_view line) {
        run.checkLine(line, CheckRun::LineLife::Run);
        lineDone();
        return true;
    });
}

}  // namespace

CheckResult checkText(std::string_view text, const LineReportHandler& onLineReport, long long firstReportedLine)
{
    CheckRun run(static_cast<bool>(onLineReport));
    const auto lineDone = [&] {
        const long long shown = run.lineIndex() - 1;
        if (onLineReport && shown >= firstReportedLine)
            onLineReport(shown, run.lineReport());
    };
    const std::size_t rest = checkCompleteLines(run, text, lineDone);
    // The last line, with the line break that a run adds at the text end.
    std::string last;
    last.reserve(text.size() - rest + 2);
    last.append(text.substr(rest)).append("\r\n");
    run.checkLine(last, CheckRun::LineLife::Run);
    lineDone();
    return run.finish();
}

namespace {

CheckResult checkInPlace(CheckRun& run, std::string& text, const LineReportHandler& onLineReport,
                         long long firstReportedLine)
{
    const auto lineDone = [&] {
        const long long shown = run.lineIndex() - 1;
        if (onLineReport && shown >= firstReportedLine)
            onLineReport(shown, run.lineReport());
    };
    struct TemporaryBreak {
        std::string& text;
        explicit TemporaryBreak(std::string& t) : text(t) { text.append("\r\n"); }
        ~TemporaryBreak() { text.resize(text.size() - 2); }
    } temporaryBreak(text);
    checkCompleteLines(run, text, lineDone);
    return run.finish();
}

}  // namespace

CheckResult checkTextInPlace(std::string& text, const LineReportHandler& onLineReport, long long firstReportedLine)
{
    CheckRun run(static_cast<bool>(onLineReport));
    return checkInPlace(run, text, onLineReport, firstReportedLine);
}

CheckResult checkTextInPlace(std::string& text, const FaultHandler& onFault, const LineReportHandler& onLineReport,
                             long long firstReportedLine)
{
    CheckRun run(static_cast<bool>(onLineReport), onFault);
    return checkInPlace(run, text, onLineReport, firstReportedLine);
}

}  // namespace kez
