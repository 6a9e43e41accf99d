// SPDX-License-Identifier: MIT
// The local time of day, behind an interface so that a translation can be reproduced.
#pragma once

#include <optional>

#include "text/random_source.h"

namespace verbalix::detail {

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay timeOfDay() = 0;
};

class SystemClock : public Clock {
public:
    TimeOfDay timeOfDay() override;
};

// A fixed time of day while one is set (verbalix-cli --clock, a library option, a test),
// else the real one: the system's local time, or that of the clock given, which must
// outlive this one.
class SettableClock : public Clock {
public:
    SettableClock() = default;
    explicit SettableClock(TimeOfDay fixed) : fixed_(fixed) {}
    explicit SettableClock(Clock& real) : real_(&real) {}
    SettableClock(const SettableClock&) = delete;
    SettableClock& operator=(const SettableClock&) = delete;

    void setFixed(std::optional<TimeOfDay> fixed) { fixed_ = fixed; }
    TimeOfDay timeOfDay() override { return fixed_ ? *fixed_ : real_->timeOfDay(); }

private:
    SystemClock system_;
    Clock* real_ = &system_;
    std::optional<TimeOfDay> fixed_;
};

}  // namespace verbalix::detail
