#pragma once
// One check run: the state that lives from the first line to the end of the
// run, and the scan of one line. The line source (a text in memory, or the
// edit operations line by line) is the caller's.

#include "call_context.h"
#include "checker.h"
#include "vocabulary.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kez {

class CheckRun final : private FaultReporter {
public:
    // keepLineReports: build every line's report (Syntax Debug, --lines).
    explicit CheckRun(bool keepLineReports);
    // Faults go to onFault as they are found, not into the result.
    CheckRun(bool keepLineReports, FaultHandler onFault);

    // How long the bytes of a line handed to checkLine stay as they are.
    enum class LineLife { Line, Run };

    // Examines the next line. lineText is the line with its CR LF; with
    // LineLife::Run its bytes stay valid until the run has finished.
    void checkLine(std::string_view lineText, LineLife life = LineLife::Line);
    // The completed report of the line last examined (with keepLineReports).
    const std::string& lineReport() const { return m_lineReport; }
    // Zero-based index of the next line to examine.
    long long lineIndex() const { return m_lineIndex; }

    // Completes the script report after the last line and hands the result over.
    CheckResult finish();

private:
    void reportFault(std::string message) override;

    void callFunction();
    void readUnrecognisedFunction();
    void scanOperand();
    std::size_t wordEnd(std::size_t from) const;

    Vocabulary m_vocabulary;
    bool m_keepLineReports;
    FaultHandler m_onFault;
    long long m_lineIndex = 0;
    long long m_parenthesisCount = 0;
    bool m_scriptFault = false;
    std::string_view m_functionName;  // into the current line, or m_functionNameStore
    std::string m_functionNameStore;
    int m_functionIndex = kFunctionCount;
    CheckResult m_result;

    // The current line.
    std::string_view m_line;
    std::size_t m_pos = 0;
    std::size_t m_limit = 0;
    bool m_functionExpected = false;
    bool m_lineFault = false;
    std::string m_lineReport;
};

}  // namespace kez
