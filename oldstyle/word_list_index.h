// SPDX-License-Identifier: MIT
// The hash index over the old-fashioned word list: the entry that the table's binary
// search would find for a word, in one or two probes and without upper-casing a copy.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "oldstyle/word_list.h"
#include "text/word_index.h"

namespace verbalix {

inline constexpr std::size_t kOldFashionedLongestKey = 16;

using OldFashionedWordIndex = WordIndex<kOldFashionedWordListCapacity, kOldFashionedLongestKey>;

// Same answer as table.lookup(upperCaseText(word), 236) on the table that
// addOldFashionedWordList and upperCaseKeys build.
inline constexpr OldFashionedWordIndex kOldFashionedWordIndex =
    OldFashionedWordIndex(keysOf(kOldFashionedWordList));
static_assert(kOldFashionedWordIndex.built() && kOldFashionedWordIndex.foldsExactly());

}  // namespace verbalix
