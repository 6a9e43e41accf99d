// SPDX-License-Identifier: MIT
// Starting another program, with results in the old program-start convention that the
// viewer chain is written against.
#pragma once

#include <string>
#include <vector>

namespace verbalix::detail {

// What became of a start, with the numbers of the old convention (above 31: started).
enum class StartResult {
    fileNotFound = 2,
    pathNotFound = 3,
    accessDenied = 5,
    outOfMemory = 8,
    invalidProgram = 11,
    otherFailure = 31,
    started = 33,
};

inline constexpr int kShowNormal = 1;
inline constexpr int kShowMaximized = 3;

// Starts argv[0] (looked up on PATH; no shell) with the rest as its arguments, and does
// not wait for it. A program named by a fixed DOS path ("C:\...") has no directory
// here: StartResult::pathNotFound. The child is reaped so no zombie is left.
StartResult startProgram(const std::vector<std::string>& argv, int showCommand);

}  // namespace verbalix::detail
