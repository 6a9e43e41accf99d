// SPDX-License-Identifier: MIT
// The path of the running program, for finding the files installed beside it.
#pragma once

#include <string>

namespace verbalix::detail {

// The full path from /proc/self/exe, never cut; empty when it cannot be read.
std::string ownExecutablePath();

}  // namespace verbalix::detail
