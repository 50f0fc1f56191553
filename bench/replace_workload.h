#pragma once
// The Replace All benchmarks' work: one script and one search, and the
// yardstick every Replace All is measured against.

#include <string>
#include <string_view>

namespace kez::bench {

inline constexpr const char* kReplaceFind = "tally";
inline constexpr const char* kReplaceWith = "total";

// 1,000,000 lines of 40 bytes (CR LF included); every tenth holds
// kReplaceFind once, 100,000 occurrences in all.
std::string makeReplaceScript();

// One pass over text, building the replaced text in out (the least any
// Replace All can do); returns the number of occurrences replaced.
int replaceInString(const std::string& text, std::string_view what, std::string_view with, std::string& out);

}  // namespace kez::bench
