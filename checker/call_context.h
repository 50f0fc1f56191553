#pragma once
// What a category rule sees of the engine: the current line, the position
// just past the matched function name, the vocabulary, and the one way to
// report a fault. Every rule may move the position; when it returns, the
// engine ends the call form and goes on scanning from there.

#include "checker/analysis.h"
#include "checker/vocabulary.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kez {

// What a rule hands back to its run: faults, and the words it reads itself
// (the run's tokens, when they are asked for, and its declared names).
class FaultReporter {
public:
    // wordBegin and wordEnd: the bytes of the line that the fault is about,
    // kNoColumn for both where there is no such word.
    virtual void reportFault(std::string message, std::size_t wordBegin, std::size_t wordEnd) = 0;
    // The rule has read the known word at [begin, begin + word.length).
    virtual void knownWordRead(std::size_t begin, const Vocabulary::KnownWord& word) = 0;
    // The rule declares the name at [begin, end) of the line.
    virtual void declareName(std::size_t begin, std::size_t end) = 0;
    // The rule removes the declared pair of word, which stands at begin.
    virtual void undeclareName(std::size_t begin, const Vocabulary::KnownWord& word) = 0;

protected:
    ~FaultReporter() = default;
};

struct CallContext {
    std::string_view line;  // the line text, ending with CR LF
    std::size_t& pos;
    int functionIndex;
    std::string_view functionName;
    Vocabulary& vocabulary;
    FaultReporter& faults;

    // The line limit: the scan runs while the position is at most this.
    std::size_t limit() const { return line.size() + 1; }
    // The byte at p, or -1 where no character stands.
    int at(std::size_t p) const { return p < line.size() ? static_cast<unsigned char>(line[p]) : -1; }
    // The position stands at the line's CR LF or beyond.
    bool atLineBreak(std::size_t p) const { return p + 3 >= limit(); }
    // A fault about the word [wordBegin, wordEnd) of the line.
    void report(std::string message, std::size_t wordBegin, std::size_t wordEnd) const
    {
        faults.reportFault(std::move(message), wordBegin, wordEnd);
    }
    // A fault about the function name, which ends at the position just past it.
    void reportAtFunctionName(std::string message) const
    {
        faults.reportFault(std::move(message), pos - functionName.size(), pos);
    }
};

// The declarations and undef.
void applyDeclarationRule(CallContext& call);
void applyUndefineRule(CallContext& call);
// Every other function: its call form (CallRule::MissingSpace and after).
void applyCallFormRule(CallContext& call, const FunctionCategory& category);

}  // namespace kez
