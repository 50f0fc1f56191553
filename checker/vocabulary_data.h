#pragma once
// The language's fixed vocabulary as data: the function names with their
// categories and rules, the reserved words with their classes, and the
// messages that name them.

#include <array>
#include <cstdint>
#include <string_view>

namespace kez {

inline constexpr int kFunctionCount = 107;      // a function index of kFunctionCount: no name matched
inline constexpr int kFixedReservedCount = 37;  // declared names start at this index

// How a function category examines its calls.
enum class CallRule : std::uint8_t {
    Declaration,      // int, word, long, dword, string
    Undefine,         // undef
    MissingSpace,     // a space must follow the name
    BlockOpening,     // as MissingSpace, but the bare name may end its line
    Assignment,       // MissingSpace, then the target may not be a constant
    Input,            // MissingSpace, then the variable may not be a constant
    None,             // every call is accepted
};

struct FunctionCategory {
    CallRule rule;
    std::string_view missingSpaceMessage;  // %s: the function name
};

// The classes of the fixed reserved words and what the rules say about them.
enum class WordClass : std::uint8_t {
    EventConstant,
    EventVariable,
    MarkerVariable,
    Placeholder,
    Constant,
    Declared,  // kFixedReservedCount and above: a declared name or its minus form
};

struct ReservedClass {
    int firstIndex;
    WordClass wordClass;
    std::string_view declareMessage;   // %s: the word
    std::string_view undefineMessage;  // %s: the word
    std::string_view assignMessage;    // %s: the word; empty: may be assigned
    std::string_view inputMessage;     // %s: the word, then the function name; empty: may be read into
};

extern const std::array<std::string_view, kFunctionCount> kFunctionNames;
extern const std::array<std::string_view, kFixedReservedCount> kReservedWords;
extern const std::array<ReservedClass, 5> kReservedClasses;

// The category of a function index (below kFunctionCount): each function's
// row in the word list names it.
const FunctionCategory& functionCategory(int functionIndex);
// Class of an index into the reserved word list (kFixedReservedCount and
// above: Declared).
WordClass wordClass(long long reservedIndex);
// The class's entry of kReservedClasses; not for WordClass::Declared.
const ReservedClass& reservedClass(WordClass wordClass);

}  // namespace kez
