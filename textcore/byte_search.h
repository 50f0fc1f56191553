#pragma once
// Searching script bytes: the case folding of the 8-bit code page and the
// rule that no occurrence starts or ends between the CR and the LF of a line
// break. Shared by TextBuffer, TextSnapshot and the Find and Replace commands.

#include <string_view>

namespace kez {

// Finds what in text, without regard to case when matchCase is false
// (letters of the 8-bit code page fold to one case). Forward: the first
// occurrence starting at or after from, wrapping to the text start. Backward:
// the occurrence starting nearest before from, wrapping to the text end.
// An occurrence that starts or ends between the CR and the LF of a line break
// does not count (a lone CR or LF searched for never matches half a break).
// Returns the start, or -1.
int findInText(std::string_view text, std::string_view what, int from, bool forward, bool matchCase);

// The occurrence (same rules) starting in [from, to) of text, the first one
// forward or the last one backward, without wrapping; -1 if none. A byte just
// outside text is taken as no half of a line break.
int findInRange(std::string_view text, std::string_view what, int from, int to, bool forward, bool matchCase);

// The lower-case form of a byte of the 8-bit code page.
unsigned char foldCase(unsigned char c);

// Whether a and b are the same bytes, letters folded unless matchCase.
bool sameText(std::string_view a, std::string_view b, bool matchCase);

}  // namespace kez
