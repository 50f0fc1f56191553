// Reading a script file whole: a text is measured against the memory left
// before any of it is read.

#include "tests/support/memory_control_group.h"
#include "tests/support/temp_file.h"
#include "textcore/text_file_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using kez::readTextFile;
using kez::readTextFrom;
using kez::TextLoadStatus;
using kez::test::MemoryControlGroup;
using kez::test::TempFile;

constexpr long long kMiB = 1 << 20;

std::optional<long long> oneMiBLeft() { return kMiB; }
std::optional<long long> plentyLeft() { return 64 * kMiB; }
std::optional<long long> nothingLeft() { return 0; }
std::optional<long long> notKnown() { return std::nullopt; }

TEST(TextFileReader, ATextBeyondTheMemoryLeftIsOutOfMemoryBeforeItIsRead)
{
    TempFile file;
    file.write(std::string(2 * kMiB, 'x'));
    const struct {
        const char* what;
        kez::MemoryProbe probe;
        TextLoadStatus expected;
    } cases[] = {
        {"1 MiB left for a file of 2", &oneMiBLeft, TextLoadStatus::OutOfMemory},
        {"64 MiB left", &plentyLeft, TextLoadStatus::Loaded},
        {"not known", &notKnown, TextLoadStatus::Loaded},
        {"not asked", nullptr, TextLoadStatus::Loaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const kez::TextLoad load = readTextFile(file.path(), c.probe);
        EXPECT_EQ(load.status, c.expected);
        EXPECT_EQ(load.text.size(), c.expected == TextLoadStatus::Loaded ? 2 * kMiB : 0);
    }
}

TEST(TextFileReader, ASmallTextIsReadWithoutAsking)
{
    TempFile file;
    file.write(std::string(kMiB - 1, 'x'));
    EXPECT_EQ(readTextFile(file.path(), &nothingLeft).status, TextLoadStatus::Loaded);
}

TEST(TextFileReader, APipesTextIsMeasuredAsItGrows)
{
    // The reader stops early and closes its end: the writer's next write
    // fails rather than raising SIGPIPE.
    struct IgnoredSigpipe {
        void (*before)(int) = std::signal(SIGPIPE, SIG_IGN);
        ~IgnoredSigpipe() { std::signal(SIGPIPE, before); }
    } ignored;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::thread writer([&] {
        const std::string block(64 * 1024, 'y');
        for (int i = 0; i < 48; ++i) {  // 3 MiB
            if (::write(ends[1], block.data(), block.size()) != static_cast<ssize_t>(block.size()))
                break;
        }
        ::close(ends[1]);
    });
    const kez::TextLoad load = readTextFrom(ends[0], &oneMiBLeft);
    ::close(ends[0]);
    writer.join();
    EXPECT_EQ(load.status, TextLoadStatus::OutOfMemory);
    EXPECT_EQ(load.error, ENOMEM);
}

TEST(TextFileReader, AFileBeyondAControlGroupsLimitIsRefusedNotKilledFor)
{
    constexpr long long kLimit = 64 * kMiB;
    MemoryControlGroup group(kLimit);
    if (!group.made())
        GTEST_SKIP() << "no memory control group can be made here (needs root and a memory controller)";
    if (!group.endsProcessesPastItsLimit())
        GTEST_SKIP() << "the group's limit does not end a process here (swap?)";

    TempFile large;
    ASSERT_EQ(::ftruncate(large.fd(), 4 * kLimit), 0);  // sparse: costs no disk
    TempFile fits;
    fits.write(std::string(8 * kMiB, 'z'));
    const std::string largePath = large.path();
    const std::string fitsPath = fits.path();
    const int refused = group.runInside([&] {
        return readTextFile(largePath).status == TextLoadStatus::OutOfMemory ? 0 : 1;
    });
    EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 0) << "wait status " << refused;
    const int read = group.runInside([&] {
        const kez::TextLoad load = readTextFile(fitsPath);
        return load.ok() && load.text.size() == 8 * kMiB ? 0 : 1;
    });
    EXPECT_TRUE(WIFEXITED(read) && WEXITSTATUS(read) == 0) << "wait status " << read;
}

}  // namespace
