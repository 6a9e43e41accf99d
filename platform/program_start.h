// SPDX-License-Identifier: MIT
// Starting another program, with results in the old program-start convention that the
// viewer chain is written against.
#pragma once

#include <string>
#include <vector>

namespace verbalix {

inline constexpr int kStartFileNotFound = 2;
inline constexpr int kStartPathNotFound = 3;
inline constexpr int kStartOtherFailure = 31;
inline constexpr int kStartStarted = 33;  // any value above 31 means started

inline constexpr int kShowNormal = 1;
inline constexpr int kShowMaximized = 3;

// Starts argv[0] (looked up on PATH; no shell) with the rest as its arguments, and does
// not wait for it. A program named by a fixed DOS path ("C:\...") has no directory
// here: kStartPathNotFound. The child is reaped so no zombie is left.
int startProgram(const std::vector<std::string>& argv, int showCommand);

}  // namespace verbalix
