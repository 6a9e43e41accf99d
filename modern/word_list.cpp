// SPDX-License-Identifier: MIT
#include "modern/word_list.h"

namespace verbalix {
namespace {

constexpr bool fitsWidths() {
    for (const WordRow& row : kModernWordList) {
        if (row.key.size() > kModernWordWidth) return false;
        if (row.replacement.size() > kModernWordWidth) return false;
    }
    return true;
}
static_assert(fitsWidths(), "no modern key or replacement may be cut");

// The row a word finds is the one a binary search finds, which needs ascending
// upper-cased keys. The only exceptions are the two
// keys that occur twice in adjacent rows, DEAF (rows 43, 44) and MUTE (167, 168).
constexpr bool ascendingExceptRepeats() {
    for (int row = 2; row <= kModernWordCount; ++row) {
        const int order =
            compareUpperCased(kModernWordList[row - 2].key, kModernWordList[row - 1].key);
        const bool repeat = row == 44 || row == 168;
        if (repeat ? order != 0 : order >= 0) return false;
    }
    return true;
}
static_assert(ascendingExceptRepeats());

}  // namespace

void fillModernWordList(ModernWordTable& table) {
    for (const WordRow& row : kModernWordList) table.addPair(row.key, row.replacement);
}

}  // namespace verbalix
