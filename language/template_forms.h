#pragma once
// What the writing help reads from the Insert templates: the function each
// template calls, its form on one line with the span of every parameter,
// and the placeholders that are tab stops when a template is inserted.

#include "language/template_data.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kez {

struct Span {
    int begin = 0;
    int end = 0;
    bool operator==(const Span&) const = default;
};

// The function a template calls: the name after its "(" ("insert"); empty
// for the templates that paste a word or a comment.
std::string_view templateFunction(const TemplateCommand& command);

// The templates that call function, in menu order (none for a function the
// templates do not write, or spell differently).
std::vector<const TemplateCommand*> templatesOfFunction(std::string_view function);

// The template that pastes exactly word ("Note.Vel", "TIMEBASE"), or nullptr.
const TemplateCommand* templateOfWord(std::string_view word);

// The template's text as the Insert command pastes it, lines joined by CR LF.
std::string templateText(const TemplateCommand& command);

// A template's call on one line with its parameters: one-line templates as
// they are pasted, blocks with their body lines' parameters after the
// opening line ("(if <condition> <true-command(s)> <false-command(s)> )"),
// comments left out.
struct CallSignature {
    std::string label;
    std::vector<Span> parameters;  // into label, in order
};
CallSignature callSignature(const TemplateCommand& command);

// The tab stops of an inserted template: spans into templateText, in order.
// Every "<...>" placeholder is one, and so is the placeholder the Insert
// command selects where it is none ("; insert your KEZ command(s) here").
std::vector<Span> templateStops(const TemplateCommand& command);

}  // namespace kez
