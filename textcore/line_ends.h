#pragma once
// Line ends in a script's bytes. A script's lines end with CR LF; an LF
// without a CR before it is an ordinary byte of its line, which is how files
// written by most Linux tools look when read as a script.

#include <cstddef>
#include <string>
#include <string_view>

namespace kez {

// What one pass over bytes finds of their line ends.
struct LineEndScan {
    std::size_t breaks = 0;     // CR LF pairs
    bool bareLineFeed = false;  // some LF without a CR right before it
};

// The CR LF pairs and the LFs alone of bytes, in one pass. afterCR: the
// bytes continue a text whose last byte is a CR, so that an LF at their
// start ends a line break (counted) rather than standing alone.
LineEndScan scanLineEnds(std::string_view bytes, bool afterCR = false);

// Whether some LF has no CR right before it.
bool hasBareLineFeeds(std::string_view bytes);

// bytes with a CR put before every LF that has none; nothing else changes.
std::string withCrLfLineEnds(std::string_view bytes);

}  // namespace kez
