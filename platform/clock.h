// SPDX-License-Identifier: MIT
// The local time of day, behind an interface so that a translation can be reproduced.
#pragma once

#include <optional>

#include "text/random_source.h"

namespace verbalix {

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay timeOfDay() = 0;
};

class SystemClock : public Clock {
public:
    TimeOfDay timeOfDay() override;
};

// The system's local time, or a fixed time of day while one is set (verbalix-cli --clock,
// a library option, a test).
class SettableClock : public Clock {
public:
    SettableClock() = default;
    explicit SettableClock(TimeOfDay fixed) : fixed_(fixed) {}

    void setFixed(std::optional<TimeOfDay> fixed) { fixed_ = fixed; }
    TimeOfDay timeOfDay() override { return fixed_ ? *fixed_ : system_.timeOfDay(); }

private:
    SystemClock system_;
    std::optional<TimeOfDay> fixed_;
};

}  // namespace verbalix
