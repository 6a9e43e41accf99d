// SPDX-License-Identifier: MIT
#include "text/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace verbalix::detail {
namespace {

// Pins the random source to exact states and draws, so that a seed keeps giving the same sequence.
// The helper draws from the caller's source by reference, so its state moves on with each value.
std::vector<unsigned> draws(RandomSource& random, int count, std::uint16_t n) {
    std::vector<unsigned> values;
    for (int i = 0; i < count; ++i) values.push_back(random.randomBelow(n));
    return values;
}

TEST(RandomSource, FollowsTheGeneratorFromState0) {
    RandomSource random;
    const std::uint32_t states[] = {1, 0x08088406, 0xDC6DAC1F};
    for (const std::uint32_t state : states) {
        random.randomBelow(100);
        EXPECT_EQ(random.state(), state);
    }
    RandomSource fresh;
    // The second draw comes from state 0x08088406: 0x0808 is 2056, and 2056 * 100 / 65536 is cut
    // to 3.
    EXPECT_EQ(draws(fresh, 10, 100), (std::vector<unsigned>{0, 3, 86, 20, 27, 67, 31, 16, 37, 42}));
}

TEST(RandomSource, SeedsFromTheTimeOfDay) {
    RandomSource random(12345);
    random.randomizeFromClock({12, 34, 56, 78});
    // The bytes are 56, 78, 12 and 34 from the top, and nothing of the earlier state 12345
    // remains.
    EXPECT_EQ(random.state(), 0x384E0C22u);
    EXPECT_EQ(draws(random, 5, 100), (std::vector<unsigned>{78, 66, 55, 51, 64}));

    random.randomizeFromClock({23, 59, 59, 99});
    EXPECT_EQ(random.state(), 0x3B63173Bu);
}

TEST(RandomSource, EveryDrawAdvancesTheStateAndScalesItsHighHalf) {
    RandomSource random;
    // A limit of 0 yields 0 but still uses up a step, so later draws shift.
    EXPECT_EQ(random.randomBelow(0), 0u);
    EXPECT_EQ(random.state(), 1u);
    // From state 1 the next is 0x08088406; its high half 0x0808 = 2056 gives 2056 * n / 65536.
    const std::pair<std::uint16_t, unsigned> cases[] = {{1, 0}, {100, 3}, {32, 1}, {65535, 2055}};
    for (const auto& [n, expected] : cases) {
        RandomSource from1(1);
        EXPECT_EQ(from1.randomBelow(n), expected) << n;
        EXPECT_EQ(from1.state(), 0x08088406u);
    }
}

}  // namespace
}  // namespace verbalix::detail
