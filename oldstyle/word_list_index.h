// SPDX-License-Identifier: MIT
// The hash index over the old-fashioned word list: the row a word finds, in one or two
// probes and without upper-casing a copy.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "oldstyle/word_list.h"
#include "text/word_index.h"

namespace verbalix {

inline constexpr std::size_t kOldFashionedLongestKey = 16;

using OldFashionedWordIndex = WordIndex<kOldFashionedWordCount, kOldFashionedLongestKey>;

// A key occurs once in this list, so the row is the one whose key equals the word
// upper-cased.
inline constexpr OldFashionedWordIndex kOldFashionedWordIndex =
    OldFashionedWordIndex(keysOf(kOldFashionedWordList));
static_assert(kOldFashionedWordIndex.built() && kOldFashionedWordIndex.foldsExactly());

}  // namespace verbalix
