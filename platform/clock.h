// SPDX-License-Identifier: MIT
// The local time of day, behind an interface so that a translation can be reproduced.
#pragma once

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

class FixedClock : public Clock {
public:
    explicit FixedClock(TimeOfDay time) : time_(time) {}
    TimeOfDay timeOfDay() override { return time_; }

private:
    TimeOfDay time_;
};

}  // namespace verbalix
