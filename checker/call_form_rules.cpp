// The call forms of every function but the declarations and undef: a space
// after the function name, and for assignments and input functions a first
// operand that can take a value.
// A word "stands alone" here only when a space follows it.

#include "checker/call_context.h"
#include "checker/report_texts.h"

namespace kez {

namespace {

// Assignment and input functions: the first operand may not be an event
// constant, the placeholder or a constant.
void checkTarget(CallContext& call, CallRule rule)
{
    ++call.pos;  // the space after the name
    const Vocabulary::KnownWord word = call.vocabulary.matchDelimitedWord(call.line, call.pos);
    if (!word || call.at(call.pos + word.length) != ' ')
        return;
    const WordClass cls = wordClass(word.index);
    if (cls == WordClass::Declared)
        return;
    const ReservedClass& info = reservedClass(cls);
    const std::string_view message = rule == CallRule::Assignment ? info.assignMessage : info.inputMessage;
    if (message.empty())
        return;  // event and marker variables take values
    call.report(report::fill(message, call.line.substr(call.pos, word.length), call.functionName), call.pos,
                call.pos + word.length);
    call.faults.knownWordRead(call.pos, word);
    call.pos += word.length;
}

}  // namespace

void applyCallFormRule(CallContext& call, const FunctionCategory& category)
{
    if (category.rule == CallRule::None)
        return;
    if (call.at(call.pos) != ' ') {
        if (category.rule == CallRule::BlockOpening && call.atLineBreak(call.pos)) {
            // "(do" or "(forEachEvent" alone opens a block: the line ends here.
            call.pos = call.limit() + 1;
            return;
        }
        call.reportAtFunctionName(report::fill(category.missingSpaceMessage, call.functionName));
        return;
    }
    if (category.rule == CallRule::Assignment || category.rule == CallRule::Input)
        checkTarget(call, category.rule);
}

}  // namespace kez
