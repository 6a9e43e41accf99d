// SPDX-License-Identifier: MIT
#include "modern/word_list.h"

#include "text/packed_rows.h"

namespace verbalix::detail {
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

constexpr auto kModernTexts = [](auto add) {
    for (const WordRow& row : kModernWordList) {
        add(row.key);
        add(row.replacement);
    }
};

constexpr PackedRows<kModernWordCount, packedLength(kModernTexts)> kPackedModernWords(kModernTexts);
static_assert(kPackedModernWords.complete());

}  // namespace

void fillModernWordList(ModernWordTable& table) {
    for (std::size_t row = 0; row < kPackedModernWords.kCount; ++row) {
        table.addPair(kPackedModernWords.key(row), kPackedModernWords.replacement(row));
    }
}

}  // namespace verbalix::detail
