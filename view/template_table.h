#pragma once
// The Insert menu's templates (template_data.h, shared with the tools) and
// the prompt language of the user's locale, which only the editor asks for.

#include "language/template_data.h"

namespace kez {

// The language for the user's locale (QLocale::system()).
PromptLanguage systemPromptLanguage();

}  // namespace kez
