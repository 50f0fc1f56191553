#pragma once
// The parenthesis that pairs with the one at the caret, as the view
// highlights it. Parentheses inside a string or a comment do not count, read
// the way the checker reads a line: a double quote opens a string up to the
// next one or the line's end, and ";" outside a string starts a comment.
//
// The search reads at most a bounded number of bytes, so that a pair far
// apart in a huge script costs a keystroke no more than a page of lines:
// beyond the bound there is no match.

#include "textcore/text_snapshot.h"

namespace kez {

inline constexpr int kParenthesisSearchLimit = 256 * 1024;

// The parenthesis that the caret at caret stands by: the byte after it, else
// the one before it; -1 where neither is a parenthesis outside a string or
// comment.
int parenthesisAtCaret(const TextSnapshot& text, int caret, int limit = kParenthesisSearchLimit);

// The position of the parenthesis that pairs with the one at pos, or -1 when
// it is not found within limit bytes (or pos is no counted parenthesis).
int matchingParenthesis(const TextSnapshot& text, int pos, int limit = kParenthesisSearchLimit);

}  // namespace kez
