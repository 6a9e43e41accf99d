// SPDX-License-Identifier: MIT
// The word lookup the hash indexes replaced: a binary search over the upper-cased keys of
// a filled WordTable. Where a key occurs twice, the row found depends on the exact
// sequence of midpoints; the indexes must give the same row.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/characters.h"
#include "text/word_table.h"

namespace verbalix::detail::reference {

// Binary search over entries 1..n for an equal key: the entry number, or 0. n must lie
// within 1..count(); any other n gives 0 rather than reading an empty entry.
template <int KeyWidth, int ReplacementWidth>
int lookup(const WordTable<KeyWidth, ReplacementWidth>& table, std::string_view key, int n) {
    if (n < 1 || n > table.count()) return 0;
    if (static_cast<int>(key.size()) > KeyWidth) return 0;  // can never match
    std::uint16_t lo = 1;
    auto hi = static_cast<std::uint16_t>(n);
    while (lo < hi) {
        const auto mid = static_cast<std::uint16_t>((lo + hi) / 2);
        const int order = compareText(table.key(mid).view(), key);
        if (order == 0) return mid;
        if (order < 0) {
            lo = static_cast<std::uint16_t>(mid + 1);
        } else {
            hi = static_cast<std::uint16_t>(mid - 1);
        }
    }
    return compareText(table.key(lo).view(), key) == 0 ? lo : 0;
}

}  // namespace verbalix::detail::reference
