// SPDX-License-Identifier: MIT
// replaceShortRange: replaceRange where little of the line follows the replaced text, as
// after most words. The rest of the line moves as one 128-byte block of constant size, so
// the move is a few loads and stores in place of a call whose branches on the length
// mispredict whenever the length changes its size class.
#pragma once

#include <cstring>
#include <string_view>

#include "text/line_replace.h"
#include "text/line_string.h"

namespace verbalix::detail {

inline constexpr int kShortRest = 128;

namespace short_replace_detail {

// Out of line, so that the long case does not weigh on the scans that inline the short one.
template <int W>
[[gnu::noinline]] void replaceLongRange(LineString<W>& s, int index, int count,
                                        std::string_view text) {
    replaceRange(s, index, count, text);
}

}  // namespace short_replace_detail

// s := replaceRange(s, index, count, text), the same bytes: the block is read whole before
// any byte is written, and what it carries past the new length lies outside the text.
// Other cases, and lines without a block's room behind either end of the move, go to
// replaceRange.
template <int W>
void replaceShortRange(LineString<W>& s, int index, int count, std::string_view text) {
    const int length = s.length();
    const int head = index - 1;
    const int inserted = static_cast<int>(text.size());
    if (index >= 1 && index <= length && count >= 1) {
        const int removed = count < length - head ? count : length - head;
        const int rest = length - head - removed;
        if (rest <= kShortRest && head + removed + kShortRest <= W &&
            head + inserted + kShortRest <= W) {
            char* at = s.data() + head;
            char block[kShortRest];
            std::memcpy(block, at + removed, sizeof block);
            std::memcpy(at, text.data(), text.size());
            std::memcpy(at + inserted, block, sizeof block);
            s.setLength(length - removed + inserted);
            return;
        }
    }
    short_replace_detail::replaceLongRange(s, index, count, text);
}

}  // namespace verbalix::detail
