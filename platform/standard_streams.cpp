// SPDX-License-Identifier: MIT
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace verbalix::detail {

bool holdClosedStandardStreams() {
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (::fcntl(stream, F_GETFD) >= 0 || errno != EBADF) continue;
        // Not close-on-exec: a started viewer gets these as its own standard streams.
        const int held = ::open("/dev/null", stream == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (held < 0) return false;
        // The lowest free descriptor is taken, and those below this one are open by now.
        if (held != stream) {
            ::close(held);
            return false;
        }
    }
    return true;
}

}  // namespace verbalix::detail
