// SPDX-License-Identifier: MIT
#include "platform/out_of_memory.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>  // __gnu_cxx::__verbose_terminate_handler
#include <initializer_list>

namespace verbalix::detail {

void exitForLackOfMemory(std::string_view program, std::string_view text) noexcept {
    // On the stack, as one line for one write: there is no memory to be had.
    char line[256];
    std::size_t used = 0;
    for (const std::string_view part :
         {program, std::string_view(": "), text, std::string_view("\n")}) {
        const std::size_t taken = std::min(part.size(), sizeof line - used);
        std::memcpy(line + used, part.data(), taken);
        used += taken;
    }
    std::string_view message(line, used);
    while (!message.empty()) {
        const ssize_t wrote = ::write(STDERR_FILENO, message.data(), message.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        message.remove_prefix(static_cast<std::size_t>(wrote));
    }
    ::_exit(1);
}

bool terminatingForBadAlloc() noexcept {
    const std::exception_ptr current = std::current_exception();
    if (!current) return false;
    try {
        std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
    }
    return false;
}

void terminateAsUsual() noexcept {
    __gnu_cxx::__verbose_terminate_handler();
    std::abort();  // not reached: the handler aborts, but is not declared so
}

}  // namespace verbalix::detail
