// SPDX-License-Identifier: MIT
// Whether the window system can be reached, decided before Qt is started: Qt ends the
// program with an abort (and a core dump) when its platform cannot connect.
#pragma once

#include <string_view>

namespace verbalix::detail {

// platform: $QT_QPA_PLATFORM (a ';'-separated list, each name optionally followed by
// ':' options); display, waylandDisplay: $DISPLAY, $WAYLAND_DISPLAY. Null or empty means
// unset. False when every platform to be tried needs a display that is not set.
bool displayConfigured(const char* platform, const char* display, const char* waylandDisplay);

}  // namespace verbalix::detail
