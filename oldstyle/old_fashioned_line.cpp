// SPDX-License-Identifier: MIT
#include "oldstyle/old_fashioned_line.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "oldstyle/fixed_texts.h"
#include "oldstyle/line_growth_bound.h"
#include "oldstyle/phrase_table.h"
#include "oldstyle/word_list_index.h"
#include "oldstyle/word_rules.h"
#include "text/character_table.h"
#include "text/characters.h"
#include "text/find_text_fast.h"
#include "text/line_replace.h"
#include "text/phrase_prefilter.h"
#include "text/phrase_rows.h"
#include "text/word_runs.h"

namespace verbalix::detail {

// The word scan reads sixteen bytes from the start of any word, and the translator puts
// the line end behind the text.
static_assert(old_fashioned_growth::longestTranslatedLine() + 16 <= kOldFashionedLineWidth,
              "the working line must hold the longest line a translation can make");

namespace {

// The phrase rows, then the four fragments of the contractions and compounds, each with
// its bit in the prefilter: a row whose bit is clear cannot occur in the line.
constexpr std::size_t kRows = kOldFashionedPhraseRows.size();
constexpr std::size_t kOverCapitalBit = kRows;
constexpr std::size_t kOverSmallBit = kRows + 1;
constexpr std::size_t kPersonBit = kRows + 2;
constexpr std::size_t kPeopleBit = kRows + 3;

constexpr std::array<std::string_view, kRows + 4> filteredTexts() {
    std::array<std::string_view, kRows + 4> texts{};
    for (std::size_t k = 0; k < kRows; ++k) texts[k] = kOldFashionedPhraseRows[k].phrase;
    texts[kOverCapitalBit] = kOverCapital;
    texts[kOverSmallBit] = kOverSmall;
    texts[kPersonBit] = kPersonFragment;
    texts[kPeopleBit] = kPeopleFragment;
    return texts;
}
constexpr auto kFilteredTexts = filteredTexts();
constexpr PhrasePrefilter kPhraseFilter{kFilteredTexts};

constexpr bool has(PhrasePrefilter::Mask mask, std::size_t bit) { return ((mask >> bit) & 1) != 0; }

bool isWordAt(const OldFashionedLine& line, int position) {
    return isWordCharacter(line.charAt(position));
}

void replaceAt(OldFashionedLine& line, int position, int count, std::string_view replacement) {
    replaceRange(line, position, count, replacement);
}

// "Over" and "over" lose their "v" to an apostrophe when they start a word.
// Both return the rows the change may have made possible.
PhrasePrefilter::Mask contractOver(OldFashionedLine& line, std::string_view fragment) {
    const int p = findTextIn(fragment, line);
    if (p <= 0 || isWordAt(line, p - 1)) return 0;
    line.setChar(p + 1, '\'');
    return kPhraseFilter.rescanChange(line, p, 1);
}

// "person" and "people" right after a word character (salesperson, townspeople) become
// "man" and "men".
PhrasePrefilter::Mask compound(OldFashionedLine& line, std::string_view fragment,
                               std::string_view replacement) {
    const int p = findTextIn(fragment, line);
    if (p <= 0 || !isWordAt(line, p - 1)) return 0;
    replaceAt(line, p, static_cast<int>(fragment.size()), replacement);
    return kPhraseFilter.rescanChange(line, p - 1, static_cast<int>(replacement.size()));
}

bool replaceUnlessEmpty(OldFashionedLine& line, const old_fashioned_rules::Word& word,
                        std::string_view text) {
    if (text.empty()) return false;
    old_fashioned_rules::replaceWord(line, word, text);
    return true;
}

// The word's replacement, for its draw n and what the index found for it; true when the
// word gave way to another text.
bool replaceFound(OldFashionedLine& line, const OldFashionedWordTable& table,
                  const old_fashioned_rules::Word& word, unsigned n, WordFound found) {
    if (found.mark() == kThereforeMark && line.charAt(word.end) == ',') {
        return replaceUnlessEmpty(line, word, old_fashioned_rules::thereforeReplacement(n));
    }
    if (found.mark() == kYouMark && old_fashioned_rules::youRuleApplies(n)) {
        return replaceUnlessEmpty(line, word, old_fashioned_rules::youReplacement(n));
    }
    if (found.row() == 0) return false;
    old_fashioned_rules::replaceWord(line, word, table.replacement(found.row()));
    return true;
}

// Every word of the piece: the interjection before it, its draw and its replacement. The
// cursor is 1-based like the word; the scan goes on while it stands before the line's last
// character.
void scanWords(OldFashionedLine& line, const OldFashionedWordTable& table, RandomSource& random,
               OldFashionedScanState& scan) {
    // The scan works on copies that no call sees, so that the common word need not store
    // them: the line's characters are written through char pointers, which may alias
    // anything reached by reference.
    RandomSource draws = random;
    OldFashionedScanState state = scan;
    bool afterBlankLine = state.previousLineBlank;
    int cursor = 1;
    // The words come from masks of the line as it stands; a change forgets them.
    WordMask<kOldFashionedLineWidth> words;
    while (cursor < line.length()) {
        const ScannedWord found = words.next(line, cursor);
        if (found.start > line.length()) break;
        old_fashioned_rules::Word word{found.start, found.end};
        // Without a sentence end before the word and after a line that is not blank, no
        // case of the interjection holds and it draws nothing.
        if (found.mayFollowSentenceEnd | afterBlankLine) {
            old_fashioned_rules::interjection(line, draws, state, word);
            words.forget();
        }
        afterBlankLine = false;
        state.previousLineBlank = false;
        // Every word draws its number, whatever it turns out to be.
        const unsigned n = draws.randomBelow(100);
        // A scanned word holds word characters only; the index also marks the special
        // words, so the common word, neither key nor special, is told apart by one test.
        const WordFound entry = kOldFashionedWordIndex.lookUpScanned(line.data() + (word.start - 1),
                                                                     word.end - word.start);
        if (entry.any() && replaceFound(line, table, word, n, entry)) {
            words.forget();
            // Resume after the first run of word characters, so that the later words
            // of a multi-word replacement are looked up in turn.
            cursor = nextWordDelimiter(line, word.start);
        } else {
            // The word is still there, a delimiter or the end of the line after it.
            cursor = word.end;
        }
    }
    random = draws;
    scan = state;
}

}  // namespace

void oldFashionedPhrasePass(OldFashionedLine& line, KeyStarts starts) {
    const PhrasePrefilter::Mask marks =
        starts.map != nullptr ? kPhraseFilter.scanAtStarts(line, *starts.map, starts.from)
                              : kPhraseFilter.scan(line);
    PhrasePrefilter::Mask candidates = replacePhraseRows(
        line, kPhraseFilter, marks, static_cast<int>(kRows),
        [](int k) { return kOldFashionedPhraseRows[static_cast<std::size_t>(k)]; });
    // The fragments' bits come last; most lines hold none of them.
    if ((candidates >> kRows) == 0) return;
    if (has(candidates, kOverCapitalBit)) candidates |= contractOver(line, kOverCapital);
    if (has(candidates, kOverSmallBit)) {
        candidates |= contractOver(line, kOverSmall);
        candidates |= contractOver(line, kOverSmall);
    }
    if (has(candidates, kPersonBit)) {
        candidates |= compound(line, kPersonFragment, kPersonCompound);
    }
    if (has(candidates, kPeopleBit)) {
        candidates |= compound(line, kPeopleFragment, kPeopleCompound);
    }
}

bool mapOldFashionedKeyStarts(KeyStartMap& map, const char* block, std::size_t size) {
    return kPhraseFilter.mapKeyStarts(map, block, size);
}

void translateOldFashionedPiece(OldFashionedLine& piece, const OldFashionedWordTable& table,
                                RandomSource& random, OldFashionedScanState& scan,
                                KeyStarts starts) {
    oldFashionedPhrasePass(piece, starts);
    scanWords(piece, table, random, scan);
}

void translateOldFashionedLine(OldFashionedLine& line, const OldFashionedWordTable& table,
                               RandomSource& random, bool& previousLineBlank) {
    OldFashionedScanState scan{previousLineBlank, false};
    translateOldFashionedPiece(line, table, random, scan);
    previousLineBlank = isBlankLine(line.view());
}

std::span<const std::string_view> oldFashionedFilteredTexts() { return kFilteredTexts; }

const PhrasePrefilter& oldFashionedPhraseFilter() { return kPhraseFilter; }

}  // namespace verbalix::detail
