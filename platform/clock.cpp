// SPDX-License-Identifier: MIT
#include "platform/clock.h"

#include <ctime>

namespace verbalix::detail {

// Splits the real-time clock's reading into local time, or a value-initialised result when the
// conversion fails.
TimeOfDay SystemClock::timeOfDay() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    if (::localtime_r(&now.tv_sec, &local) == nullptr) return {};
    // A leap second, 60, becomes 0.
    return {local.tm_hour, local.tm_min, local.tm_sec % 60,
            static_cast<int>(now.tv_nsec / 10'000'000)};
}

}  // namespace verbalix::detail
