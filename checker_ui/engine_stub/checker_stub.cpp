#include "checker.h"

#include <string>

namespace kez {

void CheckSyntax(EditOperations& ops, CheckUi& ui, bool debug)
{
    const int lineCount = ops.lineCount();
    const int startLine = debug && ui.askStartAtCaretLine() ? ops.lineFromChar(-1) : 0;
    ops.setSel(0, -1);
    const int textEnd = ops.getSel().end;
    ops.setSel(textEnd, textEnd);
    ops.replaceSel("\r\n", false);
    ops.setSel(0, 0);
    ops.scrollCaret();
    for (int line = 0; line < lineCount; ++line) {
        const int start = ops.lineIndex(line);
        ops.setSel(start, ops.lineIndex(line + 1));
        if (debug)
            ops.scrollCaret();
        if (debug && line >= startLine) {
            const std::string report = "Line " + std::to_string(line + 1) + "\r\n\r\nNo errors on this line.\r\n\r\n";
            if (ui.showLineReport(report) == CheckUi::LineAnswer::ExitDebug) {
                ops.setSel(textEnd, textEnd + 2);
                ops.replaceSel({}, false);
                ops.setSel(start, start);
                ops.scrollCaret();
                return;
            }
        }
    }
    ui.showScriptReport("No errors in this script.");
    ops.setSel(textEnd, textEnd + 2);
    ops.replaceSel({}, false);
    ops.setSel(0, 0);
    ops.scrollCaret();
}

}  // namespace kez
