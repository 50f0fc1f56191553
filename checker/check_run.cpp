#include "checker/check_run.h"

#include "checker/delimiters.h"
#include "checker/report_texts.h"

#include <algorithm>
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

CheckRun::CheckRun(bool keepLineReports, bool keepNames)
    : m_ownVocabulary(std::in_place),
      m_vocabulary(&*m_ownVocabulary),
      m_keepLineReports(keepLineReports),
      m_keepNames(keepNames)
{
}

CheckRun::CheckRun(bool keepLineReports, std::function<void(const Fault&)> onFault)
    : m_ownVocabulary(std::in_place),
      m_vocabulary(&*m_ownVocabulary),
      m_keepLineReports(keepLineReports),
      m_keepNames(false),
      m_onFault(std::move(onFault))
{
}

CheckRun::CheckRun(Vocabulary& vocabulary, long long lineIndex)
    : m_vocabulary(&vocabulary), m_keepLineReports(false), m_keepNames(false), m_lineIndex(lineIndex)
{
}

Vocabulary& CheckRun::ownVocabulary()
{
    if (!m_ownVocabulary) {
        m_ownVocabulary.emplace(*m_vocabulary);
        m_vocabulary = &*m_ownVocabulary;
    }
    return *m_ownVocabulary;
}

void CheckRun::reportFault(std::string message, std::size_t wordBegin, std::size_t wordEnd)
{
    if (m_keepLineReports)
        report::appendLineEntry(m_lineReport, message);
    // The word never takes the line break, which a word at the line's end
    // reads with it.
    wordEnd = std::min(wordEnd, contentEnd());
    if (wordBegin >= wordEnd)
        wordBegin = wordEnd = kNoColumn;
    if (m_onFault) {
        m_onFault(Fault{m_lineIndex + 1, std::move(message), wordBegin, wordEnd});
    } else {
        report::appendScriptEntry(m_result.scriptReport, message, m_lineIndex + 1);
        m_result.faults.push_back({m_lineIndex + 1, std::move(message), wordBegin, wordEnd});
    }
    m_lineFault = true;
    m_scriptFault = true;
}

void CheckRun::addToken(std::size_t begin, std::size_t end, TokenClass tokenClass, WordClass wordClass)
{
    end = std::min(end, contentEnd());
    if (begin < end)
        m_tokens->push_back({m_lineIndex + 1, begin, end, tokenClass, wordClass});
}

namespace {

TokenClass knownWordClass(WordClass wordClass)
{
    return wordClass == WordClass::Declared ? TokenClass::Declared : TokenClass::Reserved;
}

}  // namespace

void CheckRun::knownWordRead(std::size_t begin, const Vocabulary::KnownWord& word)
{
    if (m_tokens) {
        const WordClass cls = wordClass(word.index);
        addToken(begin, begin + word.length, knownWordClass(cls), cls);
    }
}

void CheckRun::declareName(std::size_t begin, std::size_t end)
{
    const std::string_view name = m_line.substr(begin, end - begin);
    ownVocabulary().declare(name);
    if (m_tokens)
        addToken(begin, end, TokenClass::Declared);
    if (!m_keepNames)
        return;
    const auto index = static_cast<long long>(m_result.declarations.size());
    m_result.declarations.push_back({std::string(name), m_lineIndex + 1, begin, 0});
    m_result.nameChanges.push_back({m_lineIndex + 1, index, false, false});
}

void CheckRun::undeclareName(std::size_t begin, const Vocabulary::KnownWord& word)
{
    ownVocabulary().undeclare(word, m_line.substr(begin, word.length));
    if (!m_keepNames)
        return;
    // Every declaration keeps the pair of indexes it was given, in order.
    const long long offset = word.index - kFixedReservedCount;
    const long long index = offset / 2;
    if (index >= 0 && index < static_cast<long long>(m_result.declarations.size())) {
        m_result.declarations[static_cast<std::size_t>(index)].undefinedLine = m_lineIndex + 1;
        m_result.nameChanges.push_back({m_lineIndex + 1, index, true, offset % 2 == 1});
    }
}

void CheckRun::startWith(const Vocabulary& vocabulary, long long lineIndex)
{
    if (m_ownVocabulary)
        *m_ownVocabulary = vocabulary;
    else
        m_ownVocabulary.emplace(vocabulary);
    m_vocabulary = &*m_ownVocabulary;
    m_lineIndex = lineIndex;
}

std::size_t replayNameChanges(Vocabulary& vocabulary, const Analysis& analysis, std::size_t fromChange,
                              long long firstLine)
{
    std::size_t next = fromChange;
    for (; next < analysis.nameChanges.size(); ++next) {
        const NameChange& change = analysis.nameChanges[next];
        if (change.line > firstLine)
            break;
        const Declaration& declaration = analysis.declarations[static_cast<std::size_t>(change.declaration)];
        if (!change.removed) {
            vocabulary.declare(declaration.name);
            continue;
        }
        const std::string text = change.minusForm ? "-" + declaration.name : declaration.name;
        const long long index = kFixedReservedCount + 2 * change.declaration + (change.minusForm ? 1 : 0);
        vocabulary.undeclare({index, text.size()}, text);
    }
    return next;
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
            if (c == ';') {
                if (m_tokens)
                    addToken(m_pos, size, TokenClass::Comment);
                break;  // a comment runs to the end of the line
            }
            if (c == '"') {
                // A string runs to the next double quote; nothing inside counts.
                const void* close = std::memchr(data + m_pos + 1, '"', size - m_pos - 1);
                if (close) {
                    const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(close) - data) + 1;
                    if (m_tokens)
                        addToken(m_pos, end, TokenClass::String);
                    m_pos = end;
                } else {
                    if (m_tokens)
                        addToken(m_pos, size, TokenClass::String);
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
                if (m_tokens)
                    addToken(m_pos, m_pos + 1, TokenClass::Parenthesis);
                ++m_parenthesisCount;
                ++m_pos;
                m_functionExpected = true;
                continue;
            }
            if (c == ')') {
                if (m_tokens)
                    addToken(m_pos, m_pos + 1, TokenClass::Parenthesis);
                --m_parenthesisCount;
                ++m_pos;
                if (m_functionExpected)
                    reportFault(std::string(report::kFunctionNotDefined), kNoColumn, kNoColumn);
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
        reportFault(std::string(report::kUnclosedQuotes), kNoColumn, kNoColumn);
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
    const Vocabulary::FunctionMatch match = m_vocabulary->matchFunction(m_line, m_pos);
    if (!match) {
        m_functionIndex = kFunctionCount;
        readUnrecognisedFunction();
        m_functionExpected = false;
        return;
    }
    m_functionIndex = match.index;
    m_functionName = m_line.substr(m_pos, match.length);
    if (m_tokens)
        addToken(m_pos, m_pos + match.length, TokenClass::Function);
    m_pos += match.length;
    const FunctionCategory& category = functionCategory(match.index);
    CallContext call{m_line, m_pos, m_functionIndex, m_functionName, *m_vocabulary, *this};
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
        reportFault(report::fill(report::kUnrecognisedFunction, {}), kNoColumn, kNoColumn);
        ++m_pos;
        return;
    }
    m_functionName = m_line.substr(m_pos, end - m_pos);
    if (m_tokens)
        addToken(m_pos, end, TokenClass::Unknown);
    const std::size_t start = m_pos;
    m_pos = end;
    reportFault(report::fill(report::kUnrecognisedFunction, m_functionName), start, end);
}

void CheckRun::scanOperand()
{
    const Vocabulary::KnownWord known = m_vocabulary->matchKnownWord(m_line, m_pos);
    const std::size_t start = m_pos;
    if (known) {
        const std::size_t after = m_pos + known.length;
        if ((after < m_line.size() && isDelimiter(m_line[after])) || after + 3 >= m_limit) {
            if (m_tokens)
                knownWordRead(start, known);
            m_pos = after;
            return;
        }
        // A known word that runs on into a longer word: the whole word is
        // undefined, number or not, line break or not.
        m_pos = wordEnd(start);
        if (m_tokens)
            addToken(start, m_pos, TokenClass::Unknown);
        reportFault(report::fill(report::kUndefinedVariable, m_line.substr(start, m_pos - start), m_functionName),
                    start, m_pos);
        return;
    }
    m_pos = wordEnd(start);
    if (m_pos == start) {
        ++m_pos;  // past the line's end: nothing to read
        return;
    }
    if (m_tokens) {
        // The word's class goes by its bytes before the line break.
        const std::size_t end = std::min(m_pos, contentEnd());
        if (start < end)
            addToken(start, end, endsLikeNumber(m_line[end - 1]) ? TokenClass::Number : TokenClass::Unknown);
    }
    // Reported only when a delimiter ended it before the line break; a word
    // that runs into the line break passes, whatever it is.
    if (!endsLikeNumber(m_line[m_pos - 1]) && m_pos + 3 < m_limit)
        reportFault(report::fill(report::kUndefinedVariable, m_line.substr(start, m_pos - start), m_functionName),
                    start, m_pos);
}

CheckResult CheckRun::finish()
{
    report::appendScriptEnding(m_result.scriptReport, m_scriptFault, m_parenthesisCount);
    m_result.parenthesisCount = m_parenthesisCount;
    m_result.lineCount = m_lineIndex;
    return std::move(m_result);
}

}  // namespace kez
