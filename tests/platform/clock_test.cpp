// SPDX-License-Identifier: MIT
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace verbalix::detail {
namespace {

// Reads the system clock once and checks each part against its range, both ends included, because
// the time itself differs from run to run.
TEST(SystemClock, GivesEachPartOfTheTimeOfDayInItsRange) {
    SystemClock clock;
    const TimeOfDay t = clock.timeOfDay();
    EXPECT_GE(t.hour, 0);
    EXPECT_LE(t.hour, 23);
    EXPECT_GE(t.minute, 0);
    EXPECT_LE(t.minute, 59);
    EXPECT_GE(t.second, 0);
    EXPECT_LE(t.second, 59);
    EXPECT_GE(t.hundredths, 0);
    EXPECT_LE(t.hundredths, 99);
}

}  // namespace
}  // namespace verbalix::detail
