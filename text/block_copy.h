// SPDX-License-Identifier: MIT
// copyBlocks: a copy in whole blocks of a fixed size, for buffers that have room behind
// the bytes that matter.
//
// libc's memcpy chooses its way by the size, and sizes that change from call to call
// (one line after the other) make those choices mispredicted branches. Copying whole
// blocks takes the same few instructions whatever the size, at the price of reading and
// writing up to a block less one byte more than asked.
#pragma once

#include <cstddef>
#include <cstring>

namespace verbalix::detail {

inline constexpr std::size_t kCopyBlock = 128;

// How many bytes copyBlocks reads and writes to copy `size` bytes (at least one block).
constexpr std::size_t blockCopySpan(std::size_t size) {
    return size <= kCopyBlock ? kCopyBlock : (size + kCopyBlock - 1) / kCopyBlock * kCopyBlock;
}

// Copies `size` bytes from `from` to `to`, and with them what follows up to
// blockCopySpan(size): both buffers must hold that many bytes, and the two ranges must not
// overlap. The bytes written past `size` are whatever followed in `from`.
inline void copyBlocks(char* to, const char* from, std::size_t size) {
    std::size_t done = 0;
    do {
        // A fixed size: the compiler copies it with a few moves, no call.
        std::memcpy(to + done, from + done, kCopyBlock);
        done += kCopyBlock;
    } while (done < size);
}

}  // namespace verbalix::detail
