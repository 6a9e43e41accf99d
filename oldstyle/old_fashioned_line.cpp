// SPDX-License-Identifier: MIT
#include "oldstyle/old_fashioned_line.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <string_view>

#include "oldstyle/fixed_texts.h"
#include "oldstyle/line_growth_bound.h"
#include "oldstyle/phrase_table.h"
#include "oldstyle/word_list_index.h"
#include "text/character_table.h"
#include "text/characters.h"
#include "text/find_text_fast.h"
#include "text/line_replace.h"
#include "text/phrase_prefilter.h"
#include "text/word_runs.h"

namespace verbalix {

static_assert(line_growth::longestTranslatedLine() <= kOldStyleLineWidth,
              "the working line must hold the longest line a translation can make");

namespace {

// The phrase rows, then the four fragments of the contractions and compounds, each with
// its bit in the prefilter: a row whose bit is clear cannot occur in the line.
constexpr std::size_t kRows = kOldFashionedPhraseTable.size();
constexpr std::size_t kOverCapitalBit = kRows;
constexpr std::size_t kOverSmallBit = kRows + 1;
constexpr std::size_t kPersonBit = kRows + 2;
constexpr std::size_t kPeopleBit = kRows + 3;

constexpr std::array<std::string_view, kRows + 4> filteredTexts() {
    std::array<std::string_view, kRows + 4> texts{};
    for (std::size_t k = 0; k < kRows; ++k) texts[k] = kOldFashionedPhraseTable[k].phrase;
    texts[kOverCapitalBit] = kOverCapital;
    texts[kOverSmallBit] = kOverSmall;
    texts[kPersonBit] = kPersonFragment;
    texts[kPeopleBit] = kPeopleFragment;
    return texts;
}
constexpr PhrasePrefilter kPhraseFilter{filteredTexts()};

constexpr OldFashionedWordIndex::Folded kThereforeFolded =
    OldFashionedWordIndex::foldText(kThereforeWord);
constexpr OldFashionedWordIndex::Folded kYouFolded = OldFashionedWordIndex::foldText(kYouWord);

constexpr bool has(PhrasePrefilter::Mask mask, std::size_t bit) { return ((mask >> bit) & 1) != 0; }

bool isWordAt(const OldStyleLine& line, int position) {
    return isWordCharacter(line.charAt(position));
}

void replaceAt(OldStyleLine& line, int position, int count, std::string_view replacement) {
    replaceRange(line, position, count, replacement);
}

// "Over" and "over" lose their "v" to an apostrophe when they start a word.
// Both return the rows the change may have made possible.
PhrasePrefilter::Mask contractOver(OldStyleLine& line, std::string_view fragment) {
    const int p = findTextIn(fragment, line);
    if (p <= 0 || isWordAt(line, p - 1)) return 0;
    line.setChar(p + 1, '\'');
    return kPhraseFilter.rescanChange(line.view(), p, 1);
}

// "person" and "people" right after a word character (salesperson, townspeople) become
// "man" and "men".
PhrasePrefilter::Mask compound(OldStyleLine& line, std::string_view fragment,
                               std::string_view replacement) {
    const int p = findTextIn(fragment, line);
    if (p <= 0 || !isWordAt(line, p - 1)) return 0;
    replaceAt(line, p, static_cast<int>(fragment.size()), replacement);
    return kPhraseFilter.rescanChange(line.view(), p - 1, static_cast<int>(replacement.size()));
}

struct WordScan {
    OldStyleLine& line;
    const OldFashionedWordTable& table;
    RandomSource& random;
    OldFashionedScanState& scan;
    int wordStart = 1;
    int wordEnd = 2;

    void insertInterjection(std::string_view text, bool lowerCaseWord) {
        insertText(text, line, wordStart);
        const int size = static_cast<int>(text.size());
        wordStart += size;
        wordEnd += size;
        // "I" as a word of its own keeps its capital.
        const bool standaloneI = line.charAt(wordStart) == 'I' && line.charAt(wordStart + 1) == ' ';
        if (lowerCaseWord && !standaloneI && wordStart <= line.length()) {
            line.setChar(wordStart, lowerCaseLetter(line[wordStart]));
        }
    }

    // Every case whose condition holds draws a number, whether or not it then inserts.
    void interjection() {
        const int c2 = line.charAt(wordStart - 2);
        const int c3 = line.charAt(wordStart - 3);
        const bool exclamation = c2 == '!' || c3 == '!';
        const bool fullStop = c2 == '.' || c3 == '.';
        const bool sentenceStart = fullStop || (scan.previousLineBlank && wordStart < 20);
        if (exclamation) {
            const unsigned r = random.randomBelow(100);
            if (r < 26 && !scan.dearestLordUsed) {
                insertInterjection(kDearestLord, true);
                scan.dearestLordUsed = true;
                return;
            }
        }
        if (sentenceStart && random.randomBelow(100) < 8) {
            insertInterjection(kMyBrethren, true);
            return;
        }
        if (sentenceStart && random.randomBelow(100) < 9) {
            insertInterjection(kVerily, true);
            return;
        }
        if (fullStop && random.randomBelow(100) < 9) {
            insertInterjection(kAmen, false);
            return;
        }
        if (sentenceStart && random.randomBelow(100) < 9) {
            insertInterjection(kPraiseBeToGod, false);
        }
    }

    // The word at wordStart gives way to replacement; only its first letter's capital stays.
    void replaceWord(std::string_view replacement) {
        const bool capital = isCapitalLetter(line.charAt(wordStart));
        replaceAt(line, wordStart, wordEnd - wordStart, replacement);
        if (capital) line.setChar(wordStart, upperCaseLetter(line[wordStart]));
    }

    // True when the word gave way to another text.
    bool replacement() {
        const int size = wordEnd - wordStart;
        const char* word = line.data() + (wordStart - 1);
        const unsigned n = random.randomBelow(100);
        // A scanned word holds word characters only, and the line is wide enough to read
        // sixteen bytes from any word in it; the special words are compared the same way.
        if (wordStart - 1 + 16 > kOldStyleLineWidth) return replacementOf(size, n);
        const OldFashionedWordIndex::Folded folded = OldFashionedWordIndex::foldScanned(word, size);
        if (folded == kThereforeFolded && line.charAt(wordEnd) == ',') {
            if (n >= 70) return false;
            replaceWord(n < 30 ? kErgo : kThus);
            return true;
        }
        if (folded == kYouFolded && n < 70) {
            if (n >= 40) return false;
            replaceWord(kYe);
            return true;
        }
        const int i = kOldFashionedWordIndex.findFolded(folded);
        if (i == 0) return false;
        replaceWord(table.replacement(i).view());
        return true;
    }

    // The same for a word too close to the end of the buffer to read sixteen bytes.
    bool replacementOf(int size, unsigned n) {
        const Line word = upperCaseText(copyRange(line.view(), wordStart, size));
        if (word == kThereforeWord && line.charAt(wordEnd) == ',') {
            if (n >= 70) return false;
            replaceWord(n < 30 ? kErgo : kThus);
            return true;
        }
        if (word == kYouWord && n < 70) {
            if (n >= 40) return false;
            replaceWord(kYe);
            return true;
        }
        const int i = kOldFashionedWordIndex.find(word.view());
        if (i == 0) return false;
        replaceWord(table.replacement(i).view());
        return true;
    }

    // 1-based: the first position at or after `from` that holds a word character, or that
    // holds none; length + 1 when there is none.
    int nextWordCharacter(int from) const {
        return 1 + findWordCharacter(line.data(), from - 1, line.length(), kOldStyleLineWidth);
    }
    int nextDelimiter(int from) const {
        return 1 + findWordDelimiter(line.data(), from - 1, line.length(), kOldStyleLineWidth);
    }

    void run() {
        wordEnd = wordStart + 1;
        while (wordStart <= line.length() && wordEnd <= line.length()) {
            const int length = line.length();
            wordStart = nextWordCharacter(wordStart);
            if (wordStart > length) break;
            wordEnd = nextDelimiter(wordStart + 1);
            interjection();
            scan.previousLineBlank = false;
            if (replacement()) {
                // Resume after the first run of word characters, so that the later words
                // of a multi-word replacement are looked up in turn.
                wordStart = nextDelimiter(wordStart);
            } else {
                // The word is still there, a delimiter or the end of the line after it.
                wordStart = wordEnd;
            }
            wordEnd = wordStart + 1;
        }
    }
};

}  // namespace

void applyOldFashionedPhrases(OldStyleLine& line) {
    constexpr PhrasePrefilter::Mask kRowBits = (PhrasePrefilter::Mask{1} << kRows) - 1;
    PhrasePrefilter::Mask candidates = kPhraseFilter.scan(line.view());
    // Row by row in table order, visiting only the marked ones; a replacement may mark
    // later rows, which the next round then sees.
    for (std::size_t next = 0;;) {
        const PhrasePrefilter::Mask left =
            candidates & kRowBits & (~PhrasePrefilter::Mask{0} << next);
        if (left == 0) break;
        const auto k = static_cast<std::size_t>(std::countr_zero(left));
        next = k + 1;
        const PhraseRow& row = kOldFashionedPhraseTable[k];
        const int size = static_cast<int>(row.phrase.size());
        const auto inserted = static_cast<int>(row.replacement.size());
        // Searching again from the start finds nothing before p - size + 1: the line
        // before p is as it was, and p was the leftmost occurrence.
        for (int p = findTextIn(row.phrase, line); p > 0;
             p = findTextIn(row.phrase, line, std::max(1, p - size + 1))) {
            replaceAt(line, p, size, row.replacement);
            candidates |= kPhraseFilter.rescanChange(line.view(), p - 1, inserted);
        }
    }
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

void translateOldFashionedPiece(OldStyleLine& piece, const OldFashionedWordTable& table,
                                RandomSource& random, OldFashionedScanState& scan) {
    applyOldFashionedPhrases(piece);
    WordScan{piece, table, random, scan}.run();
}

void translateOldFashionedLine(OldStyleLine& line, const OldFashionedWordTable& table,
                               RandomSource& random, bool& previousLineBlank) {
    OldFashionedScanState scan{previousLineBlank, false};
    translateOldFashionedPiece(line, table, random, scan);
    previousLineBlank = isBlankLine(line.view());
}

}  // namespace verbalix
