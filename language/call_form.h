#pragma once
// The form of the call the caret stands in: for a caret inside a call of a
// function that has a template, the template's one-line form with the
// argument under the caret, as the message pane, hovers and signature help
// show it.

#include "language/template_forms.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kez {

struct CallForm {
    const TemplateCommand* command = nullptr;  // the template whose form it is
    std::string_view function;                 // the called name, into the text
    std::size_t callBegin = 0;                 // offset of the call's "("
    CallSignature signature;
    // Index into signature.parameters of the argument under the caret; -1
    // on the function name, or past the template's last parameter.
    int activeParameter = -1;

    // The form with the active parameter in brackets:
    // "(insert <time> [<MIDI-channel>] NOTE <key> <velocity> <duration> )".
    std::string marked() const;
};

// The call form at offset of text (bytes, CR LF lines), or none outside
// calls, in a comment, or where no enclosing call has a template. From a
// call without a template the search goes on outwards. A caret just after
// "(" or on the name stands on the name; a caret on a word's first byte or
// just past its last stands on that word. The search looks back at most
// lookBackLines lines for the opening parenthesis.
std::optional<CallForm> callFormAt(std::string_view text, std::size_t offset, int lookBackLines = 5000);

}  // namespace kez
