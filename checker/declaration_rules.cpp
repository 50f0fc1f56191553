// Declarations (int, word, long, dword, string) and undef. Both refuse every
// fixed reserved word; a word "stands alone" here when a space or ")"
// follows it.

#include "checker/call_context.h"
#include "checker/report_texts.h"

namespace kez {

namespace {

bool standsAlone(const CallContext& call, std::size_t end)
{
    const int c = call.at(end);
    return c == ' ' || c == ')';
}

const FunctionCategory& categoryOf(const CallContext& call)
{
    return functionCategory(call.functionIndex);
}

// The character after the name must be a space; skips it.
bool skipRequiredSpace(CallContext& call)
{
    if (call.at(call.pos) != ' ') {
        call.reportAtFunctionName(report::fill(categoryOf(call).missingSpaceMessage, call.functionName));
        return false;
    }
    ++call.pos;
    return true;
}

}  // namespace

void applyDeclarationRule(CallContext& call)
{
    if (!skipRequiredSpace(call))
        return;
    const Vocabulary::KnownWord word = call.vocabulary.matchDelimitedWord(call.line, call.pos);
    if (word && standsAlone(call, call.pos + word.length)) {
        const std::string_view text = call.line.substr(call.pos, word.length);
        const WordClass cls = wordClass(word.index);
        call.report(cls == WordClass::Declared ? report::fill(report::kAlreadyDefined, text)
                                               : report::fill(reservedClass(cls).declareMessage, text),
                    call.pos, call.pos + word.length);
        call.faults.knownWordRead(call.pos, word);
        call.pos += word.length;
        return;
    }
    // The name runs to a space, ")" or double quote, or to the end of the
    // line's content; the CR LF never belongs to it.
    const std::size_t contentEnd = call.line.size() - 2;
    const std::size_t start = call.pos;
    while (call.pos < contentEnd) {
        const char c = call.line[call.pos];
        if (c == ' ' || c == ')' || c == '"')
            break;
        ++call.pos;
    }
    if (call.pos > start)
        call.faults.declareName(start, call.pos);
}

void applyUndefineRule(CallContext& call)
{
    if (!skipRequiredSpace(call))
        return;
    const Vocabulary::KnownWord word = call.vocabulary.matchDelimitedWord(call.line, call.pos);
    // A word that is not known, or does not stand alone, is left to the
    // engine's operand scan, which reports it.
    if (!word || !standsAlone(call, call.pos + word.length))
        return;
    const std::string_view text = call.line.substr(call.pos, word.length);
    const WordClass cls = wordClass(word.index);
    if (cls == WordClass::Declared)
        call.faults.undeclareName(call.pos, word);
    else
        call.report(report::fill(reservedClass(cls).undefineMessage, text), call.pos, call.pos + word.length);
    call.faults.knownWordRead(call.pos, word);
    call.pos += word.length;
}

}  // namespace kez
