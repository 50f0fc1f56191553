#include "checker_ui/check_stepping.h"

#include "checker/check_run.h"
#include "checker/checker.h"

#include <string>

namespace kez {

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
    const std::optional<TextSnapshot> whole = text.wholeText();
    const CheckResult result = whole ? checkText(*whole) : checkText(text.selectedText());
    text.setSel(0, 0);
    text.scrollCaret();
    const int lastLineStart = text.lineIndex(text.lineCount() - 1);
    text.setSel(lastLineStart < 0 ? 0 : lastLineStart, -1);
    ui.showScriptReport(result.scriptReport);
    text.setSel(0, 0);
    text.scrollCaret();
}

}  // namespace kez
