#include "language/completion.h"

#include "checker/vocabulary_data.h"
#include "language/template_forms.h"

#include <algorithm>

namespace kez {

DeclaredNames::DeclaredNames(const std::vector<Declaration>& declarations)
{
    m_names.reserve(declarations.size());
    for (const Declaration& d : declarations)
        m_names.push_back({d.name, d.line, d.undefinedLine, d.column});
    std::ranges::sort(m_names, [](const Name& a, const Name& b) {
        return a.name != b.name ? a.name < b.name : a.line < b.line;
    });
}

std::vector<const DeclaredNames::Name*> DeclaredNames::startingWith(std::string_view prefix, long long line,
                                                                     std::size_t limit) const
{
    std::vector<const Name*> found;
    auto it = std::ranges::lower_bound(m_names, prefix, {}, [](const Name& n) { return std::string_view(n.name); });
    const Name* last = nullptr;
    for (; it != m_names.end() && std::string_view(it->name).starts_with(prefix); ++it) {
        if (it->line > line || (it->undefinedLine != 0 && it->undefinedLine < line))
            continue;
        if (last && last->name == it->name)
            continue;
        if (found.size() == limit) {
            found.push_back(nullptr);  // marks that more would follow
            break;
        }
        found.push_back(&*it);
        last = &*it;
    }
    return found;
}

CompletionList completionItems(std::string_view prefix, CompletionPlace place, const DeclaredNames& names,
                               long long line, PromptLanguage language, std::size_t maxDeclared)
{
    CompletionList list;
    for (std::string_view function : kFunctionNames) {
        if (!function.starts_with(prefix))
            continue;
        const auto commands = templatesOfFunction(function);
        if (commands.empty()) {
            list.items.push_back({CompletionItem::Kind::Function, std::string(function), WordClass::Declared, nullptr, {}});
            continue;
        }
        for (const TemplateCommand* command : commands)
            list.items.push_back({CompletionItem::Kind::Function, std::string(function), WordClass::Declared, command,
                                  templatePrompt(command->id, language)});
    }
    if (place == CompletionPlace::AfterParenthesis)
        return list;
    for (std::size_t i = 0; i < kReservedWords.size(); ++i) {
        const std::string_view word = kReservedWords[i];
        if (!word.starts_with(prefix))
            continue;
        const TemplateCommand* command = templateOfWord(word);
        list.items.push_back({CompletionItem::Kind::ReservedWord, std::string(word), wordClass(static_cast<long long>(i)),
                              command, command ? templatePrompt(command->id, language) : std::string_view()});
    }
    for (const DeclaredNames::Name* name : names.startingWith(prefix, line, maxDeclared)) {
        if (!name) {
            list.complete = false;
            break;
        }
        list.items.push_back({CompletionItem::Kind::DeclaredName, name->name, WordClass::Declared, nullptr, {}});
    }
    return list;
}

TypedWord typedWordAt(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    std::size_t begin = offset;
    while (begin > 0) {
        if (endsTypedWord(text[begin - 1]))
            break;
        --begin;
    }
    TypedWord typed;
    typed.begin = begin;
    typed.word = text.substr(begin, offset - begin);
    typed.place = begin > 0 && text[begin - 1] == '(' ? CompletionPlace::AfterParenthesis : CompletionPlace::Operand;
    return typed;
}

}  // namespace kez
