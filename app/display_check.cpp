// SPDX-License-Identifier: MIT
#include "app/display_check.h"

namespace verbalix::detail {

namespace {

// Decides from three environment values whether some listed platform could start; it opens no
// connection itself. Without a platform list either display variable is enough. Otherwise the
// entries are tried in turn and the first usable one settles it.
bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

bool displayConfigured(const char* platform, const char* display, const char* waylandDisplay) {
    const bool x11 = isSet(display);
    const bool wayland = isSet(waylandDisplay);
    if (!isSet(platform)) return x11 || wayland;
    std::string_view list(platform);
    while (!list.empty()) {
        const std::size_t semicolon = list.find(';');
        std::string_view entry = list.substr(0, semicolon);
        // Without a semicolon this was the last entry, and the whole rest is removed, which ends
        // the loop.
        list.remove_prefix(semicolon == std::string_view::npos ? list.size() : semicolon + 1);
        entry = entry.substr(0, entry.find(':'));
        if (entry.empty()) continue;
        if (entry == "xcb") {
            if (x11) return true;
        } else if (entry.starts_with("wayland")) {
            if (wayland) return true;
        } else {
            return true;  // offscreen, vnc, eglfs...: no display variable is needed
        }
    }
    // Also reached by a list of nothing but empty entries, such as ";".
    return false;
}

}  // namespace verbalix::detail
