#include "check_run.h"

#include "delimiters.h"
#include "report_texts.h"

#include <cstring>
#include <functional>
#include <utility>

namespace kez {

namespace {

// A word counts as a number when it ends in a digit or "-".
bool endsLikeNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

CheckRun::CheckRun(bool keepLineReports) : m_keepLineReports(keepLineReports) {}

CheckRun::CheckRun(bool keepLineReports, FaultHandler onFault)
    : m_keepLineReports(keepLineReports), m_onFault(std::move(onFault))
{
}

void CheckRun::reportFault(std::string message)
{
    if (m_keepLineReports)
        report::appendLineEntry(m_lineReport, message);
    if (m_onFault) {
        m_onFault(Fault{m_lineIndex + 1, std::move(message)});
    } else {
        report::appendScriptEntry(m_result.scriptReport, message, m_lineIndex + 1);
        m_result.faults.push_back({m_lineIndex + 1, std::move(message)});
    }
    m_lineFault = true;
    m_scriptFault = true;
}

std::size_t CheckRun::wordEnd(std::size_t from) const
{
    return wordEndAt(m_line, from);
}

void CheckRun::checkLine(std::string_view lineText, LineLife life)
{
    // Every line of a run ends with CR LF (the run adds one after the last
    // line); a source that hands over a line without it gets one here.
    std::string withBreak;
    if (lineText.size() < 2 || lineText.substr(lineText.size() - 2) != "\r\n") {
        withBreak.reserve(lineText.size() + 2);
        withBreak.append(lineText).append("\r\n");
        lineText = withBreak;
        life = LineLife::Line;
    }
    m_line = lineText;
    m_pos = 0;
    m_limit = lineText.size() + 1;
    m_functionExpected = false;
    m_lineFault = false;
    bool inQuotes = false;
    if (m_keepLineReports) {
        m_lineReport.clear();
        report::appendLineHeader(m_lineReport, m_lineIndex + 1);
    }

    const std::size_t size = m_line.size();
    const char* const data = m_line.data();
    while (m_pos <= m_limit) {
        if (m_pos < size) {
            const char c = data[m_pos];
            if (c == ';')
                break;  // a comment runs to the end of the line
            if (c == '"') {
                // A string runs to the next double quote; nothing inside counts.
                const void* close = std::memchr(data + m_pos + 1, '"', size - m_pos - 1);
                if (close) {
                    m_pos = static_cast<std::size_t>(static_cast<const char*>(close) - data) + 1;
                } else {
                    inQuotes = true;
                    break;
                }
                continue;
            }
            if (c == ' ' || c == '\t') {
                ++m_pos;
                continue;
            }
            if (c == '(') {
                ++m_parenthesisCount;
                ++m_pos;
                m_functionExpected = true;
                continue;
            }
            if (c == ')') {
                --m_parenthesisCount;
                ++m_pos;
                if (m_functionExpected)
                    reportFault(std::string(report::kFunctionNotDefined));
                if (m_pos + 3 >= m_limit)
                    break;  // ")" at the line break ends the line
                continue;
            }
        }
        if (m_functionExpected)
            callFunction();
        else
            scanOperand();
    }

    if (inQuotes)
        reportFault(std::string(report::kUnclosedQuotes));
    // The function name outlives its line: keep a copy when it is a view
    // into a line whose bytes go away.
    const std::less<const char*> before;
    if (life == LineLife::Line && !m_functionName.empty() && !before(m_functionName.data(), m_line.data())
        && before(m_functionName.data(), m_line.data() + m_line.size())) {
        m_functionNameStore.assign(m_functionName);
        m_functionName = m_functionNameStore;
    }
    if (m_keepLineReports)
        report::appendLineEnding(m_lineReport, m_lineFault, m_parenthesisCount);
    ++m_lineIndex;
}

void CheckRun::callFunction()
{
    m_functionName = {};
    const Vocabulary::FunctionMatch match = m_vocabulary.matchFunction(m_line, m_pos);
    if (!match) {
        m_functionIndex = kFunctionCount;
        readUnrecognisedFunction();
        m_functionExpected = false;
        return;
    }
    m_functionIndex = match.index;
    m_functionName = m_line.substr(m_pos, match.length);
    m_pos += match.length;
    const FunctionCategory& category = kFunctionCategories[static_cast<std::size_t>(functionCategory(match.index))];
    CallContext call{m_line, m_pos, m_functionIndex, m_functionName, m_vocabulary, *this};
    switch (category.rule) {
    case CallRule::Declaration:
        applyDeclarationRule(call);
        break;
    case CallRule::Undefine:
        applyUndefineRule(call);
        break;
    default:
        applyCallFormRule(call, category);
        break;
    }
    m_functionExpected = false;
}

void CheckRun::readUnrecognisedFunction()
{
    // The name runs to the next delimiter or to the end of the line text, so
    // a name at the end of the line takes the CR LF with it.
    const std::size_t end = wordEnd(m_pos);
    if (end == m_pos) {
        // Only past the line's end: nothing to read, the step moves on by one.
        reportFault(report::fill(report::kUnrecognisedFunction, {}));
        ++m_pos;
        return;
    }
    m_functionName = m_line.substr(m_pos, end - m_pos);
    m_pos = end;
    reportFault(report::fill(report::kUnrecognisedFunction, m_functionName));
}

void CheckRun::scanOperand()
{
    const Vocabulary::KnownWord known = m_vocabulary.matchKnownWord(m_line, m_pos);
    const std::size_t start = m_pos;
    if (known) {
        const std::size_t after = m_pos + known.length;
        if ((after < m_line.size() && isDelimiter(m_line[after])) || after + 3 >= m_limit) {
            m_pos = after;
            return;
        }
        // A known word that runs on into a longer word: the whole word is
        // undefined, number or not, line break or not.
        m_pos = wordEnd(start);
        reportFault(report::fill(report::kUndefinedVariable, m_line.substr(start, m_pos - start), m_functionName));
        return;
    }
    m_pos = wordEnd(start);
    if (m_pos == start) {
        ++m_pos;  // past the line's end: nothing to read
        return;
    }
    // Reported only when a delimiter ended it before the line break; a word
    // that runs into the line break passes, whatever it is.
    if (!endsLikeNumber(m_line[m_pos - 1]) && m_pos + 3 < m_limit)
        reportFault(report::fill(report::kUndefinedVariable, m_line.substr(start, m_pos - start), m_functionName));
}

CheckResult CheckRun::finish()
{
    report::appendScriptEnding(m_result.scriptReport, m_scriptFault, m_parenthesisCount);
    m_result.parenthesisCount = m_parenthesisCount;
    m_result.lineCount = m_lineIndex;
    return std::move(m_result);
}

}  // namespace kez
