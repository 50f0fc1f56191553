#pragma once
// What a category rule sees of the engine: the current line, the position
// just past the matched function name, the vocabulary, and the one way to
// report a fault. Every rule may move the position; when it returns, the
// engine ends the call form and goes on scanning from there.

#include "vocabulary.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kez {

class FaultReporter {
public:
    virtual void reportFault(std::string message) = 0;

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
    void report(std::string message) const { faults.reportFault(std::move(message)); }
};

// Categories 0 and 1: declarations and undef.
void applyDeclarationRule(CallContext& call);
void applyUndefineRule(CallContext& call);
// Categories 2-21: the call forms.
void applyCallFormRule(CallContext& call, const FunctionCategory& category);

}  // namespace kez
