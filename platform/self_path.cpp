// SPDX-License-Identifier: MIT
#include "platform/self_path.h"

#include <unistd.h>

namespace verbalix::detail {

std::string ownExecutablePath() {
    // readlink does not say whether it cut the name: grow until it fits with room over.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace verbalix::detail
