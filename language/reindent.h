#pragma once
// Re-indent: every line's leading tabs and spaces become one tab for each
// parenthesis still open at the start of the line, one fewer when the line
// begins with ")" (the layout the block templates write). Parentheses in
// strings and comments do not count, a count below zero counts as none, and
// a line of nothing but blanks is left empty. Lines end with CR LF; a bare
// LF or CR is part of its line. Nothing but leading blanks changes, so
// re-indenting twice gives what re-indenting once gives.

#include <string>
#include <string_view>
#include <vector>

namespace kez {

// One line's new indentation: the bytes [start, start + length) of the text
// (its old leading blanks) become indentTabs tabs.
struct IndentEdit {
    int start = 0;
    int length = 0;
    int indentTabs = 0;
};

// The edits that re-indent the zero-based lines firstLine to lastLine
// (inclusive; -1: to the last line) of text, in order, without the lines
// that already have their indentation. The parentheses of the lines in
// front of firstLine count as well.
std::vector<IndentEdit> reindentEdits(std::string_view text, int firstLine = 0, int lastLine = -1);

// The text with the edits applied (edits in order, as reindentEdits gives them).
std::string applyIndentEdits(std::string_view text, const std::vector<IndentEdit>& edits);

// The whole text re-indented.
std::string reindent(std::string_view text);

// Where the parentheses of text, counted as re-indent counts them, fail to
// balance: the first ")" that closes more than was opened, or else the
// outermost "(" left open at the end; -1 when they balance.
int unbalancedParenthesis(std::string_view text);

}  // namespace kez
