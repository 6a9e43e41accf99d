// SPDX-License-Identifier: MIT
// The hash index over the modern word list: the row a word finds (for the repeated keys
// the one a binary search over the list hits: DEAF row 43, MUTE row 168), in one or two
// probes and without upper-casing a copy.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "modern/word_list.h"
#include "text/word_index.h"

namespace verbalix::detail {

inline constexpr std::size_t kModernLongestKey = 13;

using ModernWordIndex = WordIndex<kModernWordCount, kModernLongestKey>;

inline constexpr ModernWordIndex kModernWordIndex = ModernWordIndex(keysOf(kModernWordList));
static_assert(kModernWordIndex.built() && kModernWordIndex.foldsExactly());
static_assert(kModernWordIndex.find("deaf") == 43 && kModernWordIndex.find("Mute") == 168);

}  // namespace verbalix::detail
