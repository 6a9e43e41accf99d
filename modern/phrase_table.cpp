// SPDX-License-Identifier: MIT
#include "modern/phrase_table.h"

namespace verbalix::detail {
namespace {

// The build stops if a row breaks either check here; at run time the rows are copied into the
// caller's storage, where a text over 40 characters would be cut without notice.
constexpr bool fitsWidth() {
    for (const PhraseRow& row : kModernPhraseRows) {
        if (row.phrase.size() > kModernPhraseWidth || row.replacement.size() > kModernPhraseWidth) {
            return false;
        }
    }
    return true;
}
static_assert(fitsWidth(), "no phrase or replacement may be cut");

// Otherwise the phrase pass could find a row's own output again and never end.
constexpr bool noReplacementHoldsItsPhrase() {
    // Compares each row only with itself; a replacement that holds another row's phrase still
    // passes.
    for (const PhraseRow& row : kModernPhraseRows) {
        if (row.replacement.find(row.phrase) != std::string_view::npos) return false;
    }
    return true;
}
static_assert(noReplacementHoldsItsPhrase());

}  // namespace

void ModernPhraseTable::addPhrasePair(std::string_view phrase, std::string_view replacement) {
    // Keeps count_ within the storage: with 39 slots, a 40th pair is dropped silently.
    if (count_ >= rows_.size()) return;
    PhrasePair& row = rows_[count_];
    ++count_;
    assignTruncated(phrase, row.phrase);
    assignTruncated(replacement, row.replacement);
}

void fillModernPhraseTable(ModernPhraseTable& table) {
    // Appends, so row(k + 1) matches kModernPhraseRows[k] only if the table was empty before.
    for (const PhraseRow& row : kModernPhraseRows) table.addPhrasePair(row.phrase, row.replacement);
}

}  // namespace verbalix::detail
