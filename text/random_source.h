// SPDX-License-Identifier: MIT
// The program-wide random source: a 32-bit linear congruential generator.
//
// The translations are reproducible for a known state, so the generator, the way a
// result is taken from it and the clock seeding are fixed exactly.
#pragma once

#include <cstdint>

namespace verbalix::detail {

struct TimeOfDay {
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..59
    int hundredths = 0;  // 0..99
};

class RandomSource {
public:
    explicit RandomSource(std::uint32_t state = 0) : state_(state) {}

    std::uint32_t state() const { return state_; }
    void setState(std::uint32_t state) { state_ = state; }

    // Advances the state, then scales its high 16 bits into 0..n-1 (0 for n = 0).
    unsigned randomBelow(std::uint16_t n) {
        state_ = state_ * 134775813u + 1u;
        const std::uint32_t high = state_ >> 16;
        return static_cast<unsigned>((high * n) >> 16);
    }

    void randomizeFromClock(const TimeOfDay& t) {
        state_ = (static_cast<std::uint32_t>(t.second) << 24) |
                 (static_cast<std::uint32_t>(t.hundredths) << 16) |
                 (static_cast<std::uint32_t>(t.hour) << 8) | static_cast<std::uint32_t>(t.minute);
    }

private:
    std::uint32_t state_;
};

}  // namespace verbalix::detail
