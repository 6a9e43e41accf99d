// SPDX-License-Identifier: MIT
// The end of a program that cannot get the memory it needs: one line on standard error
// and exit status 1, never the abort and core dump of an uncaught std::bad_alloc.
#pragma once

#include <exception>
#include <new>
#include <string_view>

namespace verbalix::detail {

// Writes "program: text" and a line end to standard error and ends the process with
// status 1 at once: nothing is allocated, no destructor runs and no buffered output is
// written.
[[noreturn]] void exitForLackOfMemory(std::string_view program, std::string_view text) noexcept;

// In a terminate handler: true when std::terminate was called for a std::bad_alloc.
bool terminatingForBadAlloc() noexcept;

// What a terminate handler does for every other cause: the C++ library's own report,
// then abort.
[[noreturn]] void terminateAsUsual() noexcept;

// From now on a failed operator new (through the new-handler) and a std::bad_alloc that
// nothing catches end the program through End, which calls exitForLackOfMemory with the
// program's name and its words for the shortage. Memory::allocate does not use operator
// new, so the translators still meet their own shortage as a failed memory test.
template <void (*End)() noexcept>
void exitOnLackOfMemory() {
    std::set_new_handler(End);
    std::set_terminate([] {
        if (terminatingForBadAlloc()) End();
        terminateAsUsual();
    });
}

}  // namespace verbalix::detail
