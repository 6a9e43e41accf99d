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

// The block move of replaceShortRange, where it applies: copyText(at, size) puts the new
// text at `at` and may write up to kShortRest bytes past its end, where the rest of the
// line, read before, goes next.
template <int W, class CopyText>
bool replaceInBlocks(LineString<W>& s, int index, int count, int inserted, CopyText copyText) {
    const int length = s.length();
    const int head = index - 1;
    if (index < 1 || index > length || count < 1) return false;
    const int removed = count < length - head ? count : length - head;
    const int rest = length - head - removed;
    if (rest > kShortRest || head + removed + kShortRest > W || head + inserted + kShortRest > W) {
        return false;
    }
    char* at = s.data() + head;
    char block[kShortRest];
    std::memcpy(block, at + removed, sizeof block);
    copyText(at, inserted);
    std::memcpy(at + inserted, block, sizeof block);
    s.setLength(length - removed + inserted);
    return true;
}

}  // namespace short_replace_detail

// s := replaceRange(s, index, count, text), the same bytes: the block is read whole before
// any byte is written, and what it carries past the new length lies outside the text.
// Other cases, and lines without a block's room behind either end of the move, go to
// replaceRange.
template <int W>
void replaceShortRange(LineString<W>& s, int index, int count, std::string_view text) {
    const auto copy = [&text](char* at, int) { std::memcpy(at, text.data(), text.size()); };
    if (!short_replace_detail::replaceInBlocks(s, index, count, static_cast<int>(text.size()),
                                               copy)) {
        short_replace_detail::replaceLongRange(s, index, count, text);
    }
}

// The same for a text held in a LineString of at least 16 characters' width, copied as
// blocks of 16 bytes instead of by a call whose branches on the size mispredict as the
// sizes change: the first block may carry bytes past the text's length, which land where
// the rest of the line then goes, and a longer text ends with a block that overlaps the
// one before.
template <int W, int TextWidth>
requires(TextWidth >= 16) void replaceShortRange(LineString<W>& s, int index, int count,
                                                 const LineString<TextWidth>& text) {
    constexpr int kTextBlock = 16;
    static_assert(kTextBlock <= kShortRest);
    const auto copy = [&text](char* at, int size) {
        std::memcpy(at, text.data(), kTextBlock);
        for (int done = kTextBlock; done < size; done += kTextBlock) {
            const int from = done < size - kTextBlock ? done : size - kTextBlock;
            std::memcpy(at + from, text.data() + from, kTextBlock);
        }
    };
    if (!short_replace_detail::replaceInBlocks(s, index, count, text.length(), copy)) {
        short_replace_detail::replaceLongRange(s, index, count, text.view());
    }
}

}  // namespace verbalix::detail
