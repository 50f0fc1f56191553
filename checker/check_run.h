#pragma once
// One check run: the state that lives from the first line to the end of the
// run, and the scan of one line. The line source (a text in memory, or the
// edit operations line by line) is the caller's.

#include "checker/analysis.h"
#include "checker/call_context.h"
#include "checker/checker.h"
#include "checker/vocabulary.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kez {

class CheckRun;

// checkText with a run of the caller's (one with the declared names kept).
CheckResult checkTextWith(CheckRun& run, std::string_view text, const LineReportHandler& onLineReport = {},
                          long long firstReportedLine = 0);
CheckResult checkTextWith(CheckRun& run, const TextSnapshot& text, const LineReportHandler& onLineReport = {},
                          long long firstReportedLine = 0);

// Makes the name changes of analysis (the result of a run over a text) again
// on vocabulary, from change index fromChange on, up to those of the lines
// above the zero-based line firstLine; returns the index of the first change
// not made. A vocabulary that has had the changes before fromChange then
// stands as a run's does at the start of firstLine.
std::size_t replayNameChanges(Vocabulary& vocabulary, const Analysis& analysis, std::size_t fromChange,
                              long long firstLine);

class CheckRun final : private FaultReporter {
public:
    // keepLineReports: build every line's report (Syntax Debug, --lines).
    // keepNames: hand over the declared names and their changes (the reports
    // need neither, and a script with many names would pay for them).
    explicit CheckRun(bool keepLineReports, bool keepNames = false);
    // Faults go to onFault as they are found, not into the result.
    CheckRun(bool keepLineReports, std::function<void(const Fault&)> onFault);
    // A run without line reports that goes on from the zero-based line
    // lineIndex with the word lists of vocabulary, as startWith does, but
    // reading vocabulary itself until a line declares or removes a name,
    // when the run takes a copy of its own: reading a few lines then costs
    // neither the fixed word lists nor a copy. The look-ups may complete
    // vocabulary's index of the names it holds; the names stay the same.
    // vocabulary outlives the run.
    CheckRun(Vocabulary& vocabulary, long long lineIndex);
    CheckRun(const CheckRun&) = delete;
    CheckRun& operator=(const CheckRun&) = delete;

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

    // From here on every line examined adds its tokens to tokens (nullptr: none).
    void collectTokens(std::vector<Token>* tokens) { m_tokens = tokens; }
    // A new run goes on from the zero-based line lineIndex with the word
    // lists of vocabulary, as if it had examined the lines above.
    void startWith(const Vocabulary& vocabulary, long long lineIndex);

private:
    void reportFault(std::string message, std::size_t wordBegin, std::size_t wordEnd) override;
    void knownWordRead(std::size_t begin, const Vocabulary::KnownWord& word) override;
    void declareName(std::size_t begin, std::size_t end) override;
    void undeclareName(std::size_t begin, const Vocabulary::KnownWord& word) override;
    // A token of the current line, cut at the line break; empty ones are dropped.
    void addToken(std::size_t begin, std::size_t end, TokenClass tokenClass, WordClass wordClass = WordClass::Declared);
    std::size_t contentEnd() const { return m_line.size() - 2; }

    void callFunction();
    void readUnrecognisedFunction();
    void scanOperand();
    std::size_t wordEnd(std::size_t from) const;

    // The word lists the run reads: its own, or a caller's until the run
    // changes them.
    Vocabulary& ownVocabulary();
    std::optional<Vocabulary> m_ownVocabulary;
    Vocabulary* m_vocabulary = nullptr;
    bool m_keepLineReports;
    bool m_keepNames;
    std::function<void(const Fault&)> m_onFault;
    long long m_lineIndex = 0;
    long long m_parenthesisCount = 0;
    bool m_scriptFault = false;
    std::string_view m_functionName;  // into the current line, or m_functionNameStore
    std::string m_functionNameStore;
    int m_functionIndex = kFunctionCount;
    CheckResult m_result;
    std::vector<Token>* m_tokens = nullptr;

    // The current line.
    std::string_view m_line;
    std::size_t m_pos = 0;
    std::size_t m_limit = 0;
    bool m_functionExpected = false;
    bool m_lineFault = false;
    std::string m_lineReport;
};

}  // namespace kez
