// libFuzzer target: any bytes are a script. Every way of running the check
// must leave the text exactly as it was, and the run through the edit
// operations, or handing the faults over as they are found, must give the
// reports of the run on the plain text.

#include "checker/analysis.h"
#include "checker/checker.h"
#include "checker/report_texts.h"
#include "checker_ui/check_stepping.h"
#include "textcore/document_editor.h"
#include "textcore/text_buffer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

class ScriptedUi final : public kez::CheckUi {
public:
    ScriptedUi(bool startAtCaret, long long exitAfter) : m_startAtCaret(startAtCaret), m_exitAfter(exitAfter) {}

    std::vector<std::string> lineReports;
    std::vector<std::string> scriptReports;

    bool askStartAtCaretLine() override { return m_startAtCaret; }
    LineAnswer showLineReport(const std::string& report) override
    {
        lineReports.push_back(report);
        return static_cast<long long>(lineReports.size()) == m_exitAfter ? LineAnswer::ExitDebug
                                                                         : LineAnswer::NextLine;
    }
    void showScriptReport(const std::string& report) override { scriptReports.push_back(report); }

private:
    bool m_startAtCaret;
    long long m_exitAfter;  // 0: never
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> expectedLines;
    const kez::CheckResult expected =
        kez::checkText(text, [&](long long, const std::string& r) { expectedLines.push_back(r); });
    require(static_cast<long long>(expectedLines.size()) == expected.lineCount);

    {  // Syntax Check
        kez::TextBuffer buffer(text);
        ScriptedUi ui(false, 0);
        kez::CheckSyntax(buffer, ui, false);
        require(buffer.text() == text);
        require(ui.scriptReports.size() == 1 && ui.scriptReports[0] == expected.scriptReport);
        require(buffer.getSel() == (kez::Selection{0, 0}));
    }
    {  // Syntax Debug to the end, from a caret line
        kez::TextBuffer buffer(text);
        const int caret = size > 0 ? static_cast<int>(data[0] * size / 256) : 0;
        buffer.setSel(caret, caret);
        const int startLine = buffer.lineFromChar(-1);
        ScriptedUi ui(true, 0);
        kez::CheckSyntax(buffer, ui, true);
        require(buffer.text() == text);
        require(ui.scriptReports.size() == 1 && ui.scriptReports[0] == expected.scriptReport);
        require(ui.lineReports.size() == expectedLines.size() - static_cast<std::size_t>(startLine));
        for (std::size_t i = 0; i < ui.lineReports.size(); ++i)
            require(ui.lineReports[i] == expectedLines[i + static_cast<std::size_t>(startLine)]);
    }
    {  // Syntax Debug, left with Exit Debug
        kez::TextBuffer buffer(text);
        const long long exitAfter = size > 1 ? data[1] % expected.lineCount + 1 : 1;
        ScriptedUi ui(false, exitAfter);
        kez::CheckSyntax(buffer, ui, true);
        require(buffer.text() == text);
        require(ui.scriptReports.empty());
        require(buffer.getSel().start == buffer.lineIndex(static_cast<int>(exitAfter) - 1));
    }
    {  // The text in pieces, as the editor holds it: the same run, read piece by piece
        kez::TextSnapshot pieces;
        for (std::size_t end = size; end > 0;) {
            const std::size_t n = std::min<std::size_t>(1 + data[end - 1] % 13, end);
            pieces = pieces.replaced(0, 0, std::string_view(text).substr(end - n, n));
            end -= n;
        }
        require(pieces.text() == text);
        std::vector<std::string> lines;
        const kez::CheckResult run =
            kez::checkText(pieces, [&](long long, const std::string& r) { lines.push_back(r); });
        require(lines == expectedLines && run.faults == expected.faults && run.scriptReport == expected.scriptReport);
    }
    for (const bool debug : {false, true}) {  // on the editor: text, history and modified flag stay as they were
        kez::DocumentEditor editor;
        editor.setBytes(std::string_view(text));
        ScriptedUi ui(false, 0);
        kez::CheckSyntax(editor, ui, debug);
        require(editor.bytes() == text && !editor.isModified() && !editor.canUndo() && !editor.canRedo());
        require(ui.scriptReports.size() == 1 && ui.scriptReports[0] == expected.scriptReport);
    }
    {  // Faults handed over as found: the same faults, the same report
        std::string inPlace = text;
        std::vector<kez::Fault> faults;
        std::string report;
        const kez::CheckResult streamed = kez::checkTextInPlace(inPlace, [&](const kez::Fault& fault) {
            faults.push_back(fault);
            kez::report::appendScriptEntry(report, fault.message, fault.line);
        });
        require(inPlace == text);
        require(faults == expected.faults && streamed.faults.empty());
        require(report + streamed.scriptReport == expected.scriptReport);
    }
    {  // The analysis: the same faults, words and tokens inside their lines, any range as the whole
        const kez::Analysis analysis = kez::analyse(text);
        require(analysis.scriptReport == expected.scriptReport && analysis.lineCount == expected.lineCount);
        require(analysis.faults.size() == expected.faults.size());
        // Every line but the last ends with its CR LF.
        const auto contentLength = [&](long long oneBasedLine) {
            const std::size_t start = kez::lineStartOffset(text, oneBasedLine - 1);
            if (oneBasedLine < analysis.lineCount)
                return kez::lineStartOffset(text, oneBasedLine) - 2 - start;
            return text.size() - start;
        };
        for (std::size_t i = 0; i < analysis.faults.size(); ++i) {
            const kez::Fault& f = analysis.faults[i];
            require(f.line == expected.faults[i].line && f.message == expected.faults[i].message);
            require(!f.hasWord() || (f.wordBegin < f.wordEnd && f.wordEnd <= contentLength(f.line)));
        }
        const std::vector<kez::Token> all = kez::tokensOfLines(text, analysis, 0, analysis.lineCount);
        for (std::size_t i = 0; i < all.size(); ++i) {
            require(all[i].begin < all[i].end && all[i].end <= contentLength(all[i].line));
            require(i == 0 || all[i - 1].line < all[i].line
                    || (all[i - 1].line == all[i].line && all[i - 1].end <= all[i].begin));
        }
        const long long first = size > 2 ? data[2] % analysis.lineCount : 0;
        std::vector<kez::Token> slice;
        for (const kez::Token& t : all)
            if (t.line > first && t.line <= first + 2)
                slice.push_back(t);
        require(kez::tokensOfLines(text, analysis, first, first + 2) == slice);
    }
    return 0;
}
