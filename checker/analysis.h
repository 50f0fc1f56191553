#pragma once
// The checker's results as data, for everything that shows or uses them
// besides the reports: every fault with the word it is about, the
// parenthesis warning, the declared names with their lines, and on request
// the class of every token of a range of lines. One call, analyse(), runs
// the check over a text; the reports of Syntax Check, Syntax Debug and
// kez-check are written from the same run.
//
// Lines are counted as the check counts them: a line ends with CR LF (a bare
// LF is part of its line), and the text after the last CR LF is one more
// line, empty or not. Columns are byte offsets from the start of their line.

#include "checker/vocabulary_data.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kez {

// A column that is not there: a fault about no word in particular.
inline constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

struct Fault {
    long long line = 0;   // one-based
    std::string message;  // as the script report writes it: "Unrecognised function (foo)"
    // The bytes [wordBegin, wordEnd) of the line are the word the fault is
    // about (a name, an operand, the function name after which a space is
    // missing); kNoColumn for both where there is none ("Unclosed quotes",
    // "Function has not been defined"). A word never takes the line break.
    std::size_t wordBegin = kNoColumn;
    std::size_t wordEnd = kNoColumn;

    bool hasWord() const { return wordBegin != kNoColumn; }
    bool operator==(const Fault&) const = default;
};

// One accepted declaration, as "(int count)" makes it.
struct Declaration {
    std::string name;            // without the minus form the checker adds
    long long line = 0;          // one-based
    std::size_t column = 0;      // where the name begins
    long long undefinedLine = 0; // one-based line of the "(undef ...)" that removed it; 0: never removed
    bool operator==(const Declaration&) const = default;
};

// What a token of a line is. The checker's own reading: a word after "(" is
// a function name whether it is one or not, every other word an operand.
enum class TokenClass : std::uint8_t {
    Comment,      // from ";" to the end of the line
    String,       // from a double quote through the next one (or to the line's end)
    Number,       // an operand word that is no known word and ends in a digit or "-"
    Parenthesis,  // "(" or ")"
    Function,     // a name of the function word list, after "("
    Reserved,     // a fixed reserved word: event constant, event or marker variable, NIL, constant
    Declared,     // a declared name or its minus form, and the name a declaration declares
    Unknown,      // any other word: an unrecognised function, an undefined variable
};

struct Token {
    long long line = 0;  // one-based
    std::size_t begin = 0;
    std::size_t end = 0;  // past the token's last byte; never takes the line break
    TokenClass tokenClass = TokenClass::Unknown;
    // For Reserved and Declared: which kind of reserved word (WordClass::Declared for declared names).
    WordClass wordClass = WordClass::Declared;
    bool operator==(const Token&) const = default;
};

// A change of the declared names, in the order of the run; tokensOfLines
// replays those before its first line instead of checking the lines above.
struct NameChange {
    long long line = 0;         // one-based
    long long declaration = 0;  // index into Analysis::declarations
    bool removed = false;       // an undef; otherwise the declaration itself
    bool minusForm = false;     // the undef named the minus form ("(undef -x)")
    bool operator==(const NameChange&) const = default;
};

struct Analysis {
    std::vector<Fault> faults;       // in report order: by line, then by position
    long long parenthesisCount = 0;  // opening minus closing, whole text
    long long lineCount = 0;         // lines examined
    std::vector<Declaration> declarations;  // in the order made
    std::vector<NameChange> nameChanges;
    std::string scriptReport;        // as the Check Report dialog shows it

    bool hasFaults() const { return !faults.empty(); }
    // "Unclosed parenthesis Count N", as the script report ends with it and
    // kez-check warns with it; empty when the parentheses balance. It is a
    // warning, never a fault.
    std::string parenthesisWarning() const;
};

// The check's result under the name the report side has always used.
using CheckResult = Analysis;

class TextSnapshot;

// Checks text (bytes, lines ending with CR LF).
Analysis analyse(std::string_view text);
// The same on a snapshot of a document, read where its pieces lie; safe on
// another thread while the document is edited.
Analysis analyse(const TextSnapshot& text);

// The tokens of the zero-based lines [firstLine, endLine) of text, in order,
// with their classes as the check reads them; analysis is analyse(text) (its
// declarations before firstLine are taken from it, the lines above are not
// read again). endLine past the last line stops there. Costs a pass over the
// text to find firstLine; tokensOfLinesAt skips that pass.
std::vector<Token> tokensOfLines(std::string_view text, const Analysis& analysis, long long firstLine,
                                 long long endLine);
// The same where the caller knows where the lines are: fromLineStart begins
// at the first byte of the zero-based line firstLine and runs at least to
// the end of the last line wanted (the text's end is a line end).
std::vector<Token> tokensOfLinesAt(std::string_view fromLineStart, const Analysis& analysis, long long firstLine,
                                   long long lineCount);

class Vocabulary;

// Reads the tokens of one analysed text page by page, as a view does for the
// lines on screen: it keeps the declared names at the start of the last page
// read, so that the same page again or one further down costs its own lines
// and the names in between (the word lists are copied only for a page whose
// lines declare or remove names); a page above starts again from the top.
// analysis must stay as it is while the reader lives.
class TokenReader {
public:
    explicit TokenReader(const Analysis& analysis);
    ~TokenReader();
    TokenReader(const TokenReader&) = delete;
    TokenReader& operator=(const TokenReader&) = delete;

    // As tokensOfLinesAt.
    std::vector<Token> tokensAt(std::string_view fromLineStart, long long firstLine, long long lineCount);

private:
    const Analysis& m_analysis;
    // The word lists at the start of the zero-based line m_namesLine, with
    // the name changes before m_nextChange made.
    std::unique_ptr<Vocabulary> m_names;
    long long m_namesLine = 0;
    std::size_t m_nextChange = 0;
};

// The zero-based line that the text's byte at offset belongs to, and where
// a zero-based line begins (text.size() past the last one); for a caller
// without a line index of its own.
long long lineOfOffset(std::string_view text, std::size_t offset);
std::size_t lineStartOffset(std::string_view text, long long line);

}  // namespace kez
