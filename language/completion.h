#pragma once
// Completion of names: the words of the vocabulary and the script's
// declared names that begin with what has been typed, compared as the
// checker compares (case-sensitive), each with the template that writes it
// and that template's prompt.

#include "checker/analysis.h"
#include "language/template_data.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kez {

// The script's declared names, sorted for prefix look-ups, with the lines
// where each holds.
class DeclaredNames {
public:
    DeclaredNames() = default;
    explicit DeclaredNames(const std::vector<Declaration>& declarations);

    struct Name {
        std::string name;
        long long line = 0;           // one-based line of the declaration
        long long undefinedLine = 0;  // one-based line of its undef; 0: none
        std::size_t column = 0;
    };
    // The names beginning with prefix that are declared on line (one-based)
    // or above and not undefined before it; each name once.
    std::vector<const Name*> startingWith(std::string_view prefix, long long line, std::size_t limit) const;
    std::size_t size() const { return m_names.size(); }

private:
    std::vector<Name> m_names;  // sorted by name, then line
};

struct CompletionItem {
    enum class Kind { Function, ReservedWord, DeclaredName };
    Kind kind = Kind::Function;
    std::string word;
    WordClass wordClass = WordClass::Declared;  // ReservedWord: its class
    // The template that writes the word (a function may have several, each
    // an item of its own); nullptr where none does.
    const TemplateCommand* command = nullptr;
    std::string_view prompt;  // the template's status-line prompt, or empty
};

// Where the word being completed stands.
enum class CompletionPlace {
    AfterParenthesis,  // right after "(": a function name
    Operand,           // anywhere else
};

struct CompletionList {
    std::vector<CompletionItem> items;  // functions, reserved words, declared names; each in list order
    bool complete = true;               // false: more declared names match than maxDeclared
};

// The items for prefix at place. After "(" only the function names; as an
// operand the reserved words and the declared names that hold at line (see
// DeclaredNames) as well, and the functions, whose templates bring their
// own "(". At most maxDeclared declared names.
CompletionList completionItems(std::string_view prefix, CompletionPlace place, const DeclaredNames& names,
                               long long line, PromptLanguage language, std::size_t maxDeclared = 200);

// Whether c ends the word being completed: a delimiter (blank, parenthesis,
// double quote) or a line break.
inline bool endsTypedWord(char c)
{
    return c == ' ' || c == '\t' || c == '(' || c == ')' || c == '"' || c == '\r' || c == '\n';
}

// The word being typed that ends at offset of text: the bytes back to the
// previous character that ends a word (endsTypedWord), and whether "("
// stands before it.
struct TypedWord {
    std::size_t begin = 0;
    std::string_view word;
    CompletionPlace place = CompletionPlace::Operand;
};
TypedWord typedWordAt(std::string_view text, std::size_t offset);

}  // namespace kez
