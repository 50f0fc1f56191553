#include "checker/checker.h"

#include "checker/check_run.h"
#include "checker/script_lines.h"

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
    return checkTextWith(run, text, onLineReport, firstReportedLine);
}

CheckResult checkTextWith(CheckRun& run, std::string_view text, const LineReportHandler& onLineReport,
                          long long firstReportedLine)
{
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

CheckResult checkText(const TextSnapshot& text, const LineReportHandler& onLineReport, long long firstReportedLine)
{
    CheckRun run(static_cast<bool>(onLineReport));
    return checkTextWith(run, text, onLineReport, firstReportedLine);
}

CheckResult checkTextWith(CheckRun& run, const TextSnapshot& text, const LineReportHandler& onLineReport,
                          long long firstReportedLine)
{
    const auto lineDone = [&] {
        const long long shown = run.lineIndex() - 1;
        if (onLineReport && shown >= firstReportedLine)
            onLineReport(shown, run.lineReport());
    };
    // Lines inside a piece are examined where they lie (the snapshot keeps
    // them for the run); a line across pieces is put together in pending.
    std::string pending;
    text.forEachChunk(0, text.size(), [&](std::string_view piece) {
        std::size_t start = 0;
        if (!pending.empty()) {
            // The pending line ends at the first LF after a CR, which may be
            // the last byte of the line so far.
            std::size_t end = std::string_view::npos;
            for (std::size_t i = piece.find('\n'); i != std::string_view::npos; i = piece.find('\n', i + 1)) {
                if ((i > 0 ? piece[i - 1] : pending.back()) == '\r') {
                    end = i;
                    break;
                }
            }
            if (end == std::string_view::npos) {
                pending.append(piece);
                return true;
            }
            pending.append(piece.substr(0, end + 1));
            run.checkLine(pending, CheckRun::LineLife::Line);
            lineDone();
            pending.clear();
            start = end + 1;
        }
        const std::string_view rest = piece.substr(start);
        pending.assign(rest.substr(checkCompleteLines(run, rest, lineDone)));
        return true;
    });
    pending.append("\r\n");
    run.checkLine(pending, CheckRun::LineLife::Run);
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
