#include "textcore/line_ends.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

// KEZ_LINE_ENDS_WORDS takes the word-wide scan where SSE2 is there too
// (the tests run both).
#if defined(__SSE2__) && !defined(KEZ_LINE_ENDS_WORDS)
#define KEZ_LINE_ENDS_SSE2 1
#include <emmintrin.h>
#endif

namespace kez {

namespace {

static_assert(std::endian::native == std::endian::little, "the word-wide scan reads bytes as little-endian words");

// A mask with the high bit of every byte of x that equals c.
inline std::uint64_t bytesEqual(std::uint64_t x, unsigned char c)
{
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t t = x ^ (0x0101010101010101ULL * c);
    return ~(((t & low7) + low7) | t | low7);
}

}  // namespace

LineEndScan scanLineEnds(std::string_view bytes, bool afterCR)
{
    // Every LF is compared with the byte before it, read as a second load one
    // byte back, so that no flag has to be carried from block to block; the
    // first byte, whose byte before is not in bytes, is looked at alone.
    LineEndScan scan;
    const std::size_t size = bytes.size();
    if (size == 0)
        return scan;
    const char* s = bytes.data();
    if (s[0] == '\n') {
        if (afterCR)
            ++scan.breaks;
        else
            scan.bareLineFeed = true;
    }
    std::size_t i = 1;
#if defined(KEZ_LINE_ENDS_SSE2)
    // 16 bytes at a time; a pair adds one to its lane of a byte-wide counter,
    // which is summed before it can reach 256.
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    __m128i alone = zero;
    while (i + 16 <= size) {
        const std::size_t end = std::min(size - 15, i + 255 * 16);
        __m128i counts = zero;
        for (; i < end; i += 16) {
            const __m128i lf = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), lfs);
            const __m128i cr = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 1)), crs);
            counts = _mm_sub_epi8(counts, _mm_and_si128(lf, cr));
            alone = _mm_or_si128(alone, _mm_andnot_si128(cr, lf));
        }
        const __m128i sums = _mm_sad_epu8(counts, zero);
        scan.breaks += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    }
    if (_mm_movemask_epi8(alone) != 0)
        scan.bareLineFeed = true;
#else
    // 8 bytes at a time in a word; the flags are the high bits of bytes.
    std::uint64_t alone = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t x;
        std::uint64_t before;
        std::memcpy(&x, s + i, 8);
        std::memcpy(&before, s + i - 1, 8);
        const std::uint64_t lf = bytesEqual(x, '\n');
        const std::uint64_t cr = bytesEqual(before, '\r');
        // The multiply adds the flags up in the top byte.
        scan.breaks += static_cast<std::size_t>((((lf & cr) >> 7) * 0x0101010101010101ULL) >> 56);
        alone |= lf & ~cr;
    }
    if (alone != 0)
        scan.bareLineFeed = true;
#endif
    for (; i < size; ++i) {
        if (s[i] == '\n') {
            if (s[i - 1] == '\r')
                ++scan.breaks;
            else
                scan.bareLineFeed = true;
        }
    }
    return scan;
}

bool hasBareLineFeeds(std::string_view bytes)
{
    return scanLineEnds(bytes).bareLineFeed;
}

std::string withCrLfLineEnds(std::string_view bytes)
{
    std::string converted;
    converted.reserve(bytes.size() + bytes.size() / 16);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            converted += '\r';
        converted += bytes[i];
    }
    return converted;
}

}  // namespace kez
