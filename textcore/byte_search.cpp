#include "textcore/byte_search.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kez {

namespace {

constexpr std::array<unsigned char, 256> makeFoldTable()
{
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = static_cast<unsigned char>(c + 32);
    // Windows-1252 letters above 0x7F: the Latin-1 block and the few in 0x80-0x9F.
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            t[c] = static_cast<unsigned char>(c + 32);
    t[0x8A] = 0x9A;  // S caron
    t[0x8C] = 0x9C;  // OE
    t[0x8E] = 0x9E;  // Z caron
    t[0x9F] = 0xFF;  // Y diaeresis
    return t;
}

constexpr auto kFold = makeFoldTable();

bool matchesAt(std::string_view text, std::size_t pos, std::string_view what, bool matchCase)
{
    if (matchCase)
        return text.compare(pos, what.size(), what) == 0;
    for (std::size_t i = 0; i < what.size(); ++i)
        if (kFold[static_cast<unsigned char>(text[pos + i])] != kFold[static_cast<unsigned char>(what[i])])
            return false;
    return true;
}

// True when pos lies between the CR and the LF of a line break: no position
// of the model's lines, so no occurrence may start or end there.
bool splitsLineBreak(std::string_view text, std::size_t pos)
{
    return pos > 0 && pos < text.size() && text[pos - 1] == '\r' && text[pos] == '\n';
}

bool occurrenceAt(std::string_view text, std::size_t pos, std::string_view what, bool matchCase)
{
    return matchesAt(text, pos, what, matchCase) && !splitsLineBreak(text, pos)
        && !splitsLineBreak(text, pos + what.size());
}

}  // namespace

int findInRange(std::string_view text, std::string_view what, int from, int to, bool forward, bool matchCase)
{
    if (what.empty() || what.size() > text.size())
        return -1;
    const int last = static_cast<int>(text.size()) - static_cast<int>(what.size());
    from = std::max(from, 0);
    to = std::min(to, last + 1);
    if (from >= to)
        return -1;
    if (forward) {
        if (matchCase) {
            const std::string_view range = text.substr(0, to - 1 + what.size());
            for (auto hit = range.find(what, from); hit != std::string_view::npos; hit = range.find(what, hit + 1))
                if (!splitsLineBreak(text, hit) && !splitsLineBreak(text, hit + what.size()))
                    return static_cast<int>(hit);
            return -1;
        }
        // Candidates are the bytes that fold to the first byte searched for.
        const unsigned char first = kFold[static_cast<unsigned char>(what[0])];
        int other = -1;
        for (int c = 0; c < 256; ++c)
            if (kFold[c] == first && c != first)
                other = c;
        for (int p = from; p < to; ++p) {
            const auto c = static_cast<unsigned char>(text[p]);
            if ((c == first || c == other) && occurrenceAt(text, p, what, false))
                return p;
        }
    } else {
        for (int p = to - 1; p >= from; --p)
            if (occurrenceAt(text, p, what, matchCase))
                return p;
    }
    return -1;
}

unsigned char foldCase(unsigned char c)
{
    return kFold[c];
}

bool sameText(std::string_view a, std::string_view b, bool matchCase)
{
    if (a.size() != b.size())
        return false;
    if (matchCase)
        return a == b;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (kFold[static_cast<unsigned char>(a[i])] != kFold[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

int findInText(std::string_view text, std::string_view what, int from, bool forward, bool matchCase)
{
    if (what.empty() || what.size() > text.size())
        return -1;
    const int size = static_cast<int>(text.size());
    from = std::clamp(from, 0, size);
    if (forward) {
        const int hit = findInRange(text, what, from, size, true, matchCase);
        return hit >= 0 ? hit : findInRange(text, what, 0, from, true, matchCase);
    }
    const int hit = findInRange(text, what, 0, from, false, matchCase);
    return hit >= 0 ? hit : findInRange(text, what, from, size, false, matchCase);
}

}  // namespace kez
