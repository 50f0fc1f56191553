#include "checker.h"

#include "check_run.h"

#include <cstring>

namespace kez {

namespace {

// Examines every CR LF-terminated line of text; returns where the rest (the
// last line, without a break) begins.
template <typename LineDone>
std::size_t checkCompleteLines(CheckRun& run, std::string_view text, const LineDone& lineDone)
{
    const char* const data = text.data();
    std::size_t start = 0;
    std::size_t from = 0;
    for (;;) {
        const void* lf = from < text.size() ? std::memchr(data + from, '\n', text.size() - from) : nullptr;
        if (!lf)
            return start;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
        from = at + 1;
        if (at == start || data[at - 1] != '\r')
            continue;  // a bare LF is part of the line
        run.checkLine(text.substr(start, from - start), CheckRun::LineLife::Run);
        lineDone();
        start = from;
    }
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

namespace {

void checkWithDebugStepping(EditOperations& text, CheckUi& ui)
{
    const int lineCount = text.lineCount();
    const int startLine = ui.askStartAtCaretLine() ? text.lineFromChar(-1) : 0;

    // The temporary line break: every line, the last one included, ends
    // with CR LF while the run examines it. It never enters the undo history.
    text.setSel(0, -1);
    const int textEnd = text.getSel().end;
    text.setSel(textEnd, textEnd);
    text.replaceSel("\r\n", false);
    text.setSel(0, 0);
    text.scrollCaret();

    CheckRun run(true);
    bool exited = false;
    int shownLineStart = 0;
    for (int line = 0; line < lineCount; ++line) {
        const int lineStart = text.lineIndex(line);
        int nextLineStart = text.lineIndex(line + 1);
        if (nextLineStart < 0)
            nextLineStart = text.textLength();
        text.setSel(lineStart, nextLineStart);
        text.scrollCaret();
        run.checkLine(text.selectedText());
        if (line >= startLine
            && ui.showLineReport(run.lineReport()) == CheckUi::LineAnswer::ExitDebug) {
            exited = true;
            shownLineStart = lineStart;
            break;
        }
    }
    CheckResult result = run.finish();
    if (!exited)
        ui.showScriptReport(result.scriptReport);

    text.setSel(textEnd, textEnd + 2);
    text.replaceSel({}, false);
    text.setSel(shownLineStart, shownLineStart);
    text.scrollCaret();
}

}  // namespace

void CheckSyntax(EditOperations& text, CheckUi& ui, bool debug)
{
    if (debug) {
        checkWithDebugStepping(text, ui);
        return;
    }
    // Syntax Check scrolls only to the start, where the run puts the caret,
    // and then goes through the lines without scrolling; so it checks a copy
    // of the text, and while the report is up the last line is selected, as
    // when every line has been selected in turn.
    text.setSel(0, -1);
    const std::string all = text.selectedText();
    const CheckResult result = checkText(all);
    text.setSel(0, 0);
    text.scrollCaret();
    const int lastLineStart = text.lineIndex(text.lineCount() - 1);
    text.setSel(lastLineStart < 0 ? 0 : lastLineStart, -1);
    ui.showScriptReport(result.scriptReport);
    text.setSel(0, 0);
    text.scrollCaret();
}

}  // namespace kez
