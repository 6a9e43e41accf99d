// SPDX-License-Identifier: MIT
// Standard streams that the caller closed (`>&-`), kept from being taken by files.
#pragma once

namespace verbalix::detail {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no file the
// program opens later gets one of them and receives what is meant for a standard stream.
// A closed stream stays unusable: standard input is held write-only and the two outputs
// read-only, so that using one still fails (EBADF) as it did. False when /dev/null could
// not be opened.
bool holdClosedStandardStreams();

}  // namespace verbalix::detail
