// SPDX-License-Identifier: MIT
// The hash index over the old-fashioned word list: the row a word finds, in one or two
// probes and without upper-casing a copy, and whether it is one of the special words.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "oldstyle/fixed_texts.h"
#include "oldstyle/word_list.h"
#include "text/word_index.h"

namespace verbalix::detail {

inline constexpr std::size_t kOldFashionedLongestKey = 13;

// The special words have rules of their own, so a lookup marks them.
inline constexpr int kThereforeMark = 1;
inline constexpr int kYouMark = 2;

using OldFashionedWordIndex = WordIndex<kOldFashionedWordCount, kOldFashionedLongestKey, 512, 2>;

// A key occurs once in this list, so the row is the one whose key equals the word
// upper-cased.
inline constexpr OldFashionedWordIndex kOldFashionedWordIndex =
    OldFashionedWordIndex(keysOf(kOldFashionedWordList), {kThereforeWord, kYouWord});
static_assert(kOldFashionedWordIndex.built() && kOldFashionedWordIndex.foldsExactly());
static_assert(kOldFashionedWordIndex.markOf("Therefore") == kThereforeMark &&
              kOldFashionedWordIndex.markOf("you") == kYouMark &&
              kOldFashionedWordIndex.markOf("thee") == 0);

}  // namespace verbalix::detail
