// SPDX-License-Identifier: MIT
#include "platform/out_of_memory.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>  // __gnu_cxx::__verbose_terminate_handler

namespace verbalix::detail {

void exitForLackOfMemory(std::string_view message) noexcept {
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
