#pragma once
// kez-check, the command-line syntax checker: options, reading the files
// byte for byte, and the report formats.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kez::cli {

// Exit statuses.
inline constexpr int kExitClean = 0;       // no file has a fault
inline constexpr int kExitFaults = 1;      // some file has a fault
inline constexpr int kExitTrouble = 2;     // a file could not be read, or the command line is wrong

// Runs kez-check with args (without the program name); "-" reads in.
int run(const std::vector<std::string>& args, std::FILE* in, std::FILE* out, std::FILE* err);

// A message for one-line output: CR, LF and the other control bytes as
// \r, \n and \xNN.
std::string escapeControlBytes(std::string_view text);

}  // namespace kez::cli
