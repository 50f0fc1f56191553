#pragma once
// Line ends of LF alone in a script's bytes. A script's lines end with
// CR LF; an LF without a CR before it is an ordinary byte of its line, which
// is how files written by most Linux tools look when read as a script.

#include <string>
#include <string_view>

namespace kez {

// Whether some LF has no CR right before it.
bool hasBareLineFeeds(std::string_view bytes);

// bytes with a CR put before every LF that has none; nothing else changes.
std::string withCrLfLineEnds(std::string_view bytes);

}  // namespace kez
