#pragma once
// Realistic KEZ scripts of any size for the benchmarks: declarations at the
// top, then event loops, inserts, assignments, comments and messages that
// use the declared names, CR LF line breaks. The same arguments always give
// the same script.

#include <string>

namespace kez::bench {

// A script of about lines lines (the last block is finished) that declares
// names variables first.
std::string makeScript(long long lines, long long names);

}  // namespace kez::bench
