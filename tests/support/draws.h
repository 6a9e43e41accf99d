// SPDX-License-Identifier: MIT
// Random states chosen for the draws a case needs: the state a search finds for a list
// of draws, the state after so many draws, the state whose next draw is a given value,
// and the time of day a modern translation would seed such a state from.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "text/random_source.h"

namespace verbalix::test {

// The kit is built on the core's own names.
using namespace verbalix::detail;

// A draw a case needs: randomBelow(n) must give a value in [low, high).
struct Draw {
    std::uint16_t n;
    unsigned low;
    unsigned high;
};

// Any value of randomBelow(100): a draw that only has to be taken.
inline constexpr Draw kAnyDraw{100, 0, 100};

inline bool drawsMatch(RandomSource random, const std::vector<Draw>& draws) {
    for (const Draw& draw : draws) {
        const unsigned value = random.randomBelow(draw.n);
        if (value < draw.low || value >= draw.high) return false;
    }
    return true;
}

// The smallest state whose next draws are the ones given.
inline std::uint32_t stateFor(const std::vector<Draw>& draws) {
    for (std::uint32_t state = 0;; ++state) {
        if (drawsMatch(RandomSource(state), draws)) return state;
    }
}

// The state after `count` more draws of any kind: every draw advances it the same way.
inline std::uint32_t advanced(std::uint32_t state, int count) {
    RandomSource random(state);
    for (int i = 0; i < count; ++i) random.randomBelow(1);
    return random.state();
}

// From state 0 the generator gives, for randomBelow(100):
//   0, 3, 86, 20, 27, 67, 31, 16, 37, 42, 8, 47, 7, 84, 5, 29, 91, 36, 77, 32, ...
// afterDraws(k) is the state after the first k of them.
inline std::uint32_t afterDraws(int k) { return advanced(0, k); }

// The state whose next randomBelow(100) is r: the next state's high half h is the least
// with h * 100 / 65536 = r, and one step back is (next - 1) times the multiplier's inverse.
inline std::uint32_t stateBefore(unsigned r) {
    const std::uint32_t multiplier = 134775813u;
    std::uint32_t inverse = multiplier;
    for (int i = 0; i < 5; ++i) inverse *= 2u - multiplier * inverse;
    const std::uint32_t high = (r * 65536u + 99u) / 100u;
    return ((high << 16) - 1u) * inverse;
}

inline std::uint32_t clockState(const TimeOfDay& time) {
    RandomSource random;
    random.randomizeFromClock(time);
    return random.state();
}

// A time of day from which a modern translation draws the numbers given.
inline TimeOfDay clockFor(const std::vector<Draw>& draws) {
    for (int minute = 0; minute < 60; ++minute) {
        for (int second = 0; second < 60; ++second) {
            for (int hundredths = 0; hundredths < 100; ++hundredths) {
                const TimeOfDay time{12, minute, second, hundredths};
                if (drawsMatch(RandomSource(clockState(time)), draws)) return time;
            }
        }
    }
    return {};
}

}  // namespace verbalix::test
