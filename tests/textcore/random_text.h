#pragma once
// Random script bytes for the differential tests: CR and LF often, alone and
// in pairs, so that line breaks form and break up under edits.

#include <random>
#include <string>

namespace kez::testing {

inline std::string randomPiece(std::mt19937& rng, std::size_t maxLength)
{
    static const char alphabet[] = "ab\t\r\n\r\n(x \x01\xA0\xFF";
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
    std::string s(length(rng), '\0');
    for (char& c : s)
        c = alphabet[pick(rng)];
    return s;
}

}  // namespace kez::testing
