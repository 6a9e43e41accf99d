#include "modern/word_list.h"

namespace verbalix {
namespace {

constexpr bool fitsWidths() {
    for (const WordRow& row : kModernWordList) {
        if (row.key.size() > kModernKeyWidth) return false;
        if (row.replacement.size() > kModernReplacementWidth) return false;
    }
    return true;
}
static_assert(fitsWidths(), "no modern key or replacement may be cut");

constexpr int compareUpperCased(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = upperCaseLetter(static_cast<unsigned char>(a[i]));
        const unsigned char y = upperCaseLetter(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// The binary search needs ascending upper-cased keys. The only exceptions are the two
// keys that occur twice in adjacent rows, DEAF (rows 43, 44) and MUTE (167, 168).
constexpr bool ascendingExceptRepeats() {
    for (int row = 2; row <= kModernWordCount; ++row) {
        const int order = compareUpperCased(kModernWordList[row - 2].key,
                                            kModernWordList[row - 1].key);
        const bool repeat = row == 44 || row == 168;
        if (repeat ? order != 0 : order >= 0) return false;
    }
    return true;
}
static_assert(ascendingExceptRepeats());
static_assert(kModernWordList[42].key == "deaf" && kModernWordList[166].key == "mute");

}  // namespace

void fillModernWordList(ModernWordTable& table) {
    for (const WordRow& row : kModernWordList) table.addPair(row.key, row.replacement);
}

}  // namespace verbalix
