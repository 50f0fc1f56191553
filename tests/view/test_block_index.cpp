// The byte index of blocks against a plain vector of weights.

#include "block_index.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using kez::BlockIndex;

void expectSame(const BlockIndex& index, const std::vector<int>& model, int step)
{
    ASSERT_EQ(index.size(), static_cast<int>(model.size())) << "step " << step;
    int bytes = 0;
    int chars = 0;
    for (int i = 0; i < static_cast<int>(model.size()); ++i) {
        // Every byte and character of the block finds it, with its start.
        for (int b = 0; b < model[i]; ++b) {
            const BlockIndex::Hit hit = index.findByte(bytes + b);
            ASSERT_EQ(hit.index, i) << "step " << step << " byte " << bytes + b;
            ASSERT_EQ(hit.start, bytes);
        }
        for (int c = 0; c < model[i] - 1; ++c) {
            const BlockIndex::Hit hit = index.findChar(chars + c);
            ASSERT_EQ(hit.index, i) << "step " << step << " char " << chars + c;
            ASSERT_EQ(hit.start, chars);
        }
        bytes += model[i];
        chars += model[i] - 1;
    }
    // Past the end: the last block.
    if (!model.empty())
        EXPECT_EQ(index.findByte(bytes + 5).index, static_cast<int>(model.size()) - 1);
}

TEST(BlockIndex, RandomReplacementsMatchAVector)
{
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> weight(2, 9);
    std::vector<int> model(50);
    for (int& w : model)
        w = weight(rng);
    BlockIndex index;
    index.assign(model);
    expectSame(index, model, 0);
    for (int step = 1; step < 300; ++step) {
        std::uniform_int_distribution<int> at(0, static_cast<int>(model.size()) - 1);
        const int first = at(rng);
        std::uniform_int_distribution<int> count(1, std::min<int>(4, static_cast<int>(model.size()) - first));
        const int n = count(rng);
        std::vector<int> replacement(static_cast<std::size_t>(std::uniform_int_distribution<int>(1, 5)(rng)));
        for (int& w : replacement)
            w = weight(rng);
        model.erase(model.begin() + first, model.begin() + first + n);
        model.insert(model.begin() + first, replacement.begin(), replacement.end());
        index.replace(first, n, replacement);
        expectSame(index, model, step);
    }
}

TEST(BlockIndex, OneBlock)
{
    BlockIndex index;
    index.assign({1});
    EXPECT_EQ(index.size(), 1);
    EXPECT_EQ(index.findByte(0).index, 0);
    EXPECT_EQ(index.findChar(0).index, 0);
}

}  // namespace
