// What is left of memory: /proc/meminfo's and a control group's figures.

#include "textcore/available_memory.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/sysinfo.h>
#include <string_view>

namespace {

using kez::controlGroupRoom;
using kez::meminfoAvailable;
using kez::textFitsInMemory;

constexpr long long kKiB = 1024;

TEST(AvailableMemory, MeminfoGivesMemAvailableAndSwapFreeInBytes)
{
    const struct {
        const char* what;
        std::string_view meminfo;
        std::optional<long long> expected;
    } cases[] = {
        {"with swap",
         "MemTotal:       24677376 kB\nMemFree:        18230000 kB\nMemAvailable:   22913024 kB\n"
         "SwapTotal:       2097148 kB\nSwapFree:        1048576 kB\n",
         (22913024LL + 1048576LL) * kKiB},
        {"no swap line", "MemTotal: 100 kB\nMemAvailable: 60 kB\n", 60 * kKiB},
        {"last line without its break", "MemAvailable:      7 kB", 7 * kKiB},
        {"MemFree is not MemAvailable", "MemFree: 5 kB\n", std::nullopt},
        {"a name that only begins the same", "MemAvailableX: 5 kB\n", std::nullopt},
        {"no number", "MemAvailable: lots kB\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(meminfoAvailable(c.meminfo), c.expected);
    }
}

TEST(AvailableMemory, AControlGroupsRoomIsItsLimitLessWhatItCannotGiveBack)
{
    const struct {
        const char* what;
        std::string_view limit, usage, stat;
        std::optional<long long> expected;
    } cases[] = {
        {"v2, no limit", "max\n", "123456\n", "", std::nullopt},
        {"v1, no limit", "9223372036854771712\n", "123456\n", "", std::nullopt},
        {"limit less usage", "1000000\n", "400000\n", "", 600000},
        {"unused page cache given back (v2)", "1000000\n", "400000\n", "anon 100000\ninactive_file 300000\n",
         900000},
        {"v1's total for the groups below first", "1000000\n", "400000\n",
         "inactive_file 10\ntotal_inactive_file 200000\n", 800000},
        {"never more given back than used", "1000\n", "10\n", "inactive_file 999999\n", 1000},
        {"full", "1000\n", "1200\n", "", 0},
        {"unreadable limit", "lots\n", "1\n", "", std::nullopt},
        {"unreadable usage", "1000\n", "\n", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(controlGroupRoom(c.limit, c.usage, c.stat), c.expected);
    }
}

TEST(AvailableMemory, ATextFitsWithAnEighthMoreForItsIndex)
{
    EXPECT_TRUE(textFitsInMemory(800, 900));
    EXPECT_FALSE(textFitsInMemory(800, 899));
    EXPECT_TRUE(textFitsInMemory(1LL << 40, std::nullopt));  // unknown: not refused
    EXPECT_TRUE(textFitsInMemory(0, 0));
}

TEST(AvailableMemory, ThisMachineHasSomeLeftAndNoMoreThanItsMemoryAndSwap)
{
    const std::optional<long long> left = kez::availableMemory();
    ASSERT_TRUE(left.has_value());
    EXPECT_GT(*left, 0);
    struct sysinfo info {};
    ASSERT_EQ(::sysinfo(&info), 0);
    EXPECT_LE(*left, static_cast<long long>(info.totalram + info.totalswap) * info.mem_unit);
}

}  // namespace
