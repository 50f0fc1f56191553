#include "bench/script_generator.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kez::bench {

namespace {

// Blocks of lines; "@" stands for a declared name.
const std::array<std::vector<std::string_view>, 11> kBlocks = {{
    {"(forEachEvent", "\t(if (== Event.Kind NOTE)", "\t\t(do", "\t\t\t(= Note.Vel (* Note.Vel 2))",
     "\t\t\t(++ @)", "\t\t)", "\t)", ")"},
    {"(insert Now 1 NOTE 60 100 120)"},
    {"; transpose the selection"},
    {"(message \"Notes changed\")"},
    {"(+= @ Note.Key)"},
    {"(if (> @ 10) (= @ 0))"},
    {"(= @ (random 0 127))"},
    {"(insert (makeTime 2 1 0) 10 NOTE 36 90 60)"},
    {"", "(if (== Note.Key 60) (= Note.Key 62))"},
    {"(do", "\t(++ @)", "\t(= Now End)", ")"},
    {"(forEachEvent", "\t(-- @)", ")"},
}};

class Random {
public:
    std::uint32_t next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(m_state >> 33);
    }

private:
    std::uint64_t m_state = 20260101;
};

std::string nameOf(long long i)
{
    static constexpr std::array<std::string_view, 6> stems = {"count", "total", "velo", "step", "key", "last"};
    return std::string(stems[static_cast<std::size_t>(i % 6)]) + std::to_string(i / 6);
}

}  // namespace

std::string makeScript(long long lines, long long names)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * 20);
    Random random;
    long long written = 0;
    text += "; generated script\r\n";
    ++written;
    for (long long i = 0; i < names; ++i, ++written) {
        text += "(int ";
        text += nameOf(i);
        text += " 0)\r\n";
    }
    while (written < lines) {
        const auto& block = kBlocks[random.next() % kBlocks.size()];
        const std::string name = names > 0 ? nameOf(static_cast<long long>(random.next() % names)) : "Now";
        for (std::string_view line : block) {
            for (char c : line) {
                if (c == '@')
                    text += name;
                else
                    text += c;
            }
            text += "\r\n";
            ++written;
        }
    }
    return text;
}

}  // namespace kez::bench
