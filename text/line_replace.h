// SPDX-License-Identifier: MIT
// replaceRange: deleteRange followed by insertText at the same place, in one move of the
// rest of the line instead of two.
#pragma once

#include <cstring>
#include <string_view>

#include "text/line_string.h"

namespace verbalix::detail {

inline constexpr int kMoveBlock = 64;

// How many bytes moveBlocks reads and writes from each start to move `size` bytes.
constexpr int blockMoveSpan(int size) {
    return size <= kMoveBlock ? kMoveBlock : (size + kMoveBlock - 1) / kMoveBlock * kMoveBlock;
}

// memmove in whole blocks of a fixed size, for a line with room behind its text: moves
// `size` bytes from `from` to `to` (the ranges may overlap) and reads and writes up to
// blockMoveSpan(size) bytes from each start. memmove chooses its way by the size, and
// the sizes of a line's rest change from call to call. Every block is read before a
// store can reach it: forwards when the text moves left, backwards when it moves right,
// the first block read before all others either way.
inline void moveBlocks(char* to, const char* from, int size) {
    char head[kMoveBlock];
    std::memcpy(head, from, kMoveBlock);
    if (to < from) {
        std::memcpy(to, head, kMoveBlock);
        for (int at = kMoveBlock; at < size; at += kMoveBlock) {
            char block[kMoveBlock];
            std::memcpy(block, from + at, kMoveBlock);
            std::memcpy(to + at, block, kMoveBlock);
        }
    } else {
        for (int at = size - kMoveBlock; at > 0; at -= kMoveBlock) {
            char block[kMoveBlock];
            std::memcpy(block, from + at, kMoveBlock);
            std::memcpy(to + at, block, kMoveBlock);
        }
        std::memcpy(to, head, kMoveBlock);
    }
}

// s := the result of deleteRange(s, index, count) and then insertText(text, s, index),
// cuts included. Where nothing is cut, the text after the deleted characters moves once.
template <int W>
void replaceRange(LineString<W>& s, int index, int count, std::string_view text) {
    const int length = s.length();
    if (index < 1 || index > length || count < 1) {
        deleteRange(s, index, count);
        insertText(text, s, index);
        return;
    }
    const int removed = count < length - index + 1 ? count : length - index + 1;
    const int inserted = static_cast<int>(text.size());
    const int newLength = length - removed + inserted;
    if (newLength > W) {
        deleteRange(s, index, count);
        insertText(text, s, index);
        return;
    }
    char* at = s.data() + (index - 1);
    const int rest = length - (index - 1) - removed;
    if ((index - 1) + (removed > inserted ? removed : inserted) + blockMoveSpan(rest) <= W) {
        moveBlocks(at + inserted, at + removed, rest);
    } else {
        std::memmove(at + inserted, at + removed, static_cast<std::size_t>(rest));
    }
    std::memcpy(at, text.data(), text.size());
    s.setLength(newLength);
}

}  // namespace verbalix::detail
