// The reports of files checked side by side come out in order, however the
// threads run, and a file that would go beyond what may wait in memory
// waits for its turn.

#include "cli/ordered_output.h"
#include "tests/cli/read_back.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// File i writes i + 1 pieces "<i>.<k>;" (the last one with finish) and,
// for every third file, an error line.
std::string piece(std::size_t file, std::size_t k)
{
    return std::to_string(file) + "." + std::to_string(k) + ";";
}

TEST(OrderedOutput, InOrderWhateverTheThreadsAndTheBudget)
{
    constexpr std::size_t kFiles = 40;
    std::string expected;
    for (std::size_t i = 0; i < kFiles; ++i) {
        for (std::size_t k = 0; k <= i % 7; ++k)
            expected += piece(i, k);
        if (i % 3 == 0)
            expected += "error " + std::to_string(i) + "\n";
    }
    for (const std::size_t budget : {std::size_t(0), std::size_t(5), std::size_t(64), std::size_t(1) << 20}) {
        for (const unsigned threads : {2u, 5u}) {
            std::FILE* both = std::tmpfile();  // standard output and error in one, to see their order
            {
                kez::cli::OrderedOutput output(kFiles, budget, both, both);
                std::atomic<std::size_t> next{0};
                const auto work = [&] {
                    for (std::size_t i; (i = next.fetch_add(1)) < kFiles;) {
                        // Later files run faster, so that they finish first.
                        if (i % 4 == 0)
                            std::this_thread::sleep_for(std::chrono::microseconds(300));
                        const std::size_t pieces = i % 7 + 1;
                        for (std::size_t k = 0; k + 1 < pieces; ++k)
                            output.write(i, piece(i, k));
                        if (i % 3 == 0)
                            output.error(i, "error " + std::to_string(i) + "\n");
                        output.finish(i, piece(i, pieces - 1));
                    }
                };
                std::vector<std::thread> pool;
                for (unsigned t = 0; t < threads; ++t)
                    pool.emplace_back(work);
                for (std::thread& t : pool)
                    t.join();
            }
            EXPECT_EQ(readBack(both), expected) << "budget " << budget << ", " << threads << " threads";
        }
    }
}

}  // namespace
