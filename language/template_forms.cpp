#include "language/template_forms.h"

#include <algorithm>

namespace kez {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The blank-separated words of text up to a comment.
void appendParameters(std::string_view text, CallSignature& signature)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        if (text[i] == ';')
            return;
        std::size_t end = i;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        const std::string_view word = text.substr(i, end - i);
        if (word != ")") {
            if (!signature.label.empty() && signature.label.back() != ' ')
                signature.label += ' ';
            const int begin = static_cast<int>(signature.label.size());
            signature.label += word;
            signature.parameters.push_back({begin, static_cast<int>(signature.label.size())});
        }
        i = end;
    }
}

}  // namespace

std::string_view templateFunction(const TemplateCommand& command)
{
    const std::string_view text = command.text;
    if (text.size() < 2 || text[0] != '(')
        return {};
    std::size_t end = 1;
    while (end < text.size() && text[end] != ' ' && text[end] != ')')
        ++end;
    return text.substr(1, end - 1);
}

std::vector<const TemplateCommand*> templatesOfFunction(std::string_view function)
{
    std::vector<const TemplateCommand*> found;
    if (function.empty())
        return found;
    for (const TemplateCommand& command : templateCommands())
        if (templateFunction(command) == function)
            found.push_back(&command);
    return found;
}

const TemplateCommand* templateOfWord(std::string_view word)
{
    for (const TemplateCommand& command : templateCommands())
        if (command.kind == TemplateKind::OneLine && command.text == word)
            return &command;
    return nullptr;
}

std::string templateText(const TemplateCommand& command)
{
    std::string text(command.text);
    if (command.kind == TemplateKind::OneLine)
        return text;
    text.append("\r\n").append(command.body);
    if (command.kind == TemplateKind::TwoBody)
        text.append("\r\n").append(command.secondBody);
    text.append("\r\n").append(command.closing);
    return text;
}

CallSignature callSignature(const TemplateCommand& command)
{
    CallSignature signature;
    const std::string_view function = templateFunction(command);
    if (function.empty())
        return signature;
    const std::string_view text = command.text;
    if (command.kind == TemplateKind::OneLine) {
        // As pasted: the parameters are the words between the name and ")".
        signature.label = text;
        std::size_t i = 1 + function.size();
        while (i < text.size()) {
            if (isBlank(text[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && !isBlank(text[end]))
                ++end;
            std::size_t wordEnd = end;
            if (end == text.size() && text[end - 1] == ')' && wordEnd - i > 1)
                --wordEnd;  // "<variable-name>)": the name without the ")"
            if (text.substr(i, wordEnd - i) != ")")
                signature.parameters.push_back({static_cast<int>(i), static_cast<int>(wordEnd)});
            i = end;
        }
        return signature;
    }
    signature.label = "(";
    signature.label += function;
    appendParameters(text.substr(1 + function.size()), signature);
    appendParameters(command.body, signature);
    if (command.kind == TemplateKind::TwoBody)
        appendParameters(command.secondBody, signature);
    signature.label += " )";
    return signature;
}

std::vector<Span> templateStops(const TemplateCommand& command)
{
    const std::string text = templateText(command);
    std::vector<Span> stops;
    for (std::size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i)) {
        const std::size_t close = text.find('>', i + 1);
        if (close == std::string::npos)
            break;
        // "<=", "<" and "<<=" are function names, not placeholders: a
        // placeholder has no blank inside and more than "<>" to it.
        const std::string_view inside = std::string_view(text).substr(i + 1, close - i - 1);
        if (!inside.empty() && inside.find_first_of(" \t\r\n<") == std::string_view::npos) {
            stops.push_back({static_cast<int>(i), static_cast<int>(close + 1)});
            i = close + 1;
        } else {
            ++i;
        }
    }
    if (command.selectPlaceholder && !command.placeholder.empty() && command.placeholder.front() != '<') {
        const std::size_t at = text.rfind(command.placeholder);
        if (at != std::string::npos) {
            const Span own{static_cast<int>(at), static_cast<int>(at + command.placeholder.size())};
            stops.insert(std::ranges::upper_bound(stops, own.begin, {}, &Span::begin), own);
        }
    }
    return stops;
}

}  // namespace kez
