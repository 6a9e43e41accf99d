#include "modern/phrase_pass.h"

#include "text/characters.h"

namespace verbalix {
namespace {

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
void replaceFirstEnding(ModernLine& line, std::string_view ending,
                        std::string_view replacement) {
    const int p = findText(ending, line.view());
    if (p <= 1 || !isWordCharacter(line.charAt(p - 1))) return;
    if (isWordCharacter(line.charAt(p + static_cast<int>(ending.size())))) return;
    deleteRange(line, p, static_cast<int>(ending.size()));
    insertText(replacement, line, p);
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
    replaceFirstEnding(line, "man", "person");
    replaceFirstEnding(line, "men", "people");
    for (int number = 1; number <= table.count(); ++number) {
        const PhrasePair& row = table.row(number);
        replaceEveryOccurrence(line, row.phrase.view(), row.replacement.view());
    }
    const int exclamation = findText("!", line.view());
    if (exclamation != 0) line.setChar(exclamation, '.');
    const int stop = findText(".", line.view());
    // Drawn on every call, full stop or not, so that later draws stay where they belong.
    const unsigned r = random.randomBelow(100);
    if (r < 30 && stop != 0) line.setChar(stop, '?');
}

}  // namespace verbalix
