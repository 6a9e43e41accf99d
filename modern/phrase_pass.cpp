// SPDX-License-Identifier: MIT
#include "modern/phrase_pass.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "text/characters.h"
#include "text/find_text_fast.h"
#include "text/line_replace.h"
#include "text/phrase_prefilter.h"

namespace verbalix {
namespace {

constexpr std::string_view kManEnding = "man";
constexpr std::string_view kMenEnding = "men";

// The rows, then the two word endings, each with its bit in the prefilter: a row whose bit
// is clear cannot occur in the line. The table a translation fills holds these rows.
constexpr std::size_t kManBit = kModernPhraseCount;
constexpr std::size_t kMenBit = kModernPhraseCount + 1;

constexpr std::array<std::string_view, kModernPhraseCount + 2> filteredTexts() {
    std::array<std::string_view, kModernPhraseCount + 2> texts{};
    for (std::size_t k = 0; k < kModernPhraseRows.size(); ++k)
        texts[k] = kModernPhraseRows[k].phrase;
    texts[kManBit] = kManEnding;
    texts[kMenBit] = kMenEnding;
    return texts;
}
constexpr PhrasePrefilter kPhraseFilter{filteredTexts()};

constexpr bool fitsWidth() {
    for (const PhraseRow& row : kModernPhraseRows) {
        if (row.phrase.size() > kPhraseWidth || row.replacement.size() > kPhraseWidth) {
            return false;
        }
    }
    return true;
}
static_assert(fitsWidth(), "no phrase or replacement may be cut");

// Otherwise replaceEveryOccurrence could find its own output again and never end.
constexpr bool noReplacementHoldsItsPhrase() {
    for (const PhraseRow& row : kModernPhraseRows) {
        if (row.replacement.find(row.phrase) != std::string_view::npos) return false;
    }
    return true;
}
static_assert(noReplacementHoldsItsPhrase());

// The word ending `ending` becomes `replacement`, but only at its first occurrence and
// only when a word character stands before it and none after it.
// Returns the rows the change may have made possible.
PhrasePrefilter::Mask replaceFirstEnding(ModernLine& line, std::string_view ending,
                                         std::string_view replacement) {
    const int p = findTextIn(ending, line);
    if (p <= 1 || !isWordCharacter(line.charAt(p - 1))) return 0;
    if (isWordCharacter(line.charAt(p + static_cast<int>(ending.size())))) return 0;
    replaceRange(line, p, static_cast<int>(ending.size()), replacement);
    return kPhraseFilter.rescanChange(line.view(), p - 1, static_cast<int>(replacement.size()));
}

}  // namespace

void ModernPhraseTable::addPhrasePair(std::string_view phrase, std::string_view replacement) {
    if (count_ >= rows_.size()) return;
    PhrasePair& row = rows_[count_];
    ++count_;
    assignTruncated(phrase, row.phrase);
    assignTruncated(replacement, row.replacement);
}

void fillModernPhraseTable(ModernPhraseTable& table) {
    for (const PhraseRow& row : kModernPhraseRows) table.addPhrasePair(row.phrase, row.replacement);
}

void replaceEveryOccurrence(ModernLine& line, std::string_view phrase,
                            std::string_view replacement) {
    int p = findText(phrase, line.view());
    while (p != 0) {
        deleteRange(line, p, static_cast<int>(phrase.size()));
        insertText(replacement, line, p);
        p = findText(phrase, line.view());
    }
}

void modernPhrasePass(ModernLine& line, const ModernPhraseTable& table, RandomSource& random) {
    PhrasePrefilter::Mask candidates = kPhraseFilter.scan(line.view());
    if (((candidates >> kManBit) & 1) != 0) {
        candidates |= replaceFirstEnding(line, kManEnding, "person");
    }
    if (((candidates >> kMenBit) & 1) != 0) {
        candidates |= replaceFirstEnding(line, kMenEnding, "people");
    }
    // Row by row in table order, visiting only the marked ones; a replacement may mark
    // later rows, which the next round then sees.
    const int rows = std::min<int>(table.count(), kModernPhraseCount);
    const PhrasePrefilter::Mask rowBits = (PhrasePrefilter::Mask{1} << rows) - 1;
    for (int next = 0;;) {
        const PhrasePrefilter::Mask left =
            candidates & rowBits & (~PhrasePrefilter::Mask{0} << next);
        if (left == 0) break;
        const int k = std::countr_zero(left);
        next = k + 1;
        const PhrasePair& row = table.row(k + 1);
        const std::string_view phrase = row.phrase.view();
        const int size = row.phrase.length();
        const int inserted = row.replacement.length();
        // Searching again from the start finds nothing before p - size + 1: the line
        // before p is as it was, and p was the leftmost occurrence.
        for (int p = findTextIn(phrase, line); p != 0;
             p = findTextIn(phrase, line, std::max(1, p - size + 1))) {
            replaceRange(line, p, size, row.replacement.view());
            candidates |= kPhraseFilter.rescanChange(line.view(), p - 1, inserted);
        }
    }
    const int exclamation = findTextIn("!", line);
    if (exclamation != 0) line.setChar(exclamation, '.');
    const int stop = findTextIn(".", line);
    // Drawn on every call, full stop or not, so that later draws stay where they belong.
    const unsigned r = random.randomBelow(100);
    if (r < 30 && stop != 0) line.setChar(stop, '?');
}

}  // namespace verbalix
