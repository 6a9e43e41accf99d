// SPDX-License-Identifier: MIT
#include "modern/modern_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "modern/fixed_texts.h"
#include "modern/line_growth_bound.h"
#include "modern/word_list_index.h"
#include "modern/word_rules.h"
#include "text/character_table.h"
#include "text/characters.h"
#include "text/find_text_fast.h"
#include "text/line_replace.h"
#include "text/phrase_prefilter.h"
#include "text/phrase_rows.h"
#include "text/word_runs.h"

namespace verbalix {

// The word scan reads sixteen bytes from the start of any word, and the translator puts
// the line end behind the text.
static_assert(modern_growth::modernLineBound() + 16 <= kModernLineWidth,
              "the working line must hold the longest line a translation can make");
// A piece of at most kLineWidth characters keeps all its blanks when its tabs expand.
static_assert(kLineWidth * kTabBlanks <= kModernLineWidth);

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

void modernPhrasePass(ModernLine& line, const ModernPhraseTable& table, RandomSource& random) {
    PhrasePrefilter::Mask candidates = kPhraseFilter.scan(line.view());
    if (((candidates >> kManBit) & 1) != 0) {
        candidates |= replaceFirstEnding(line, kManEnding, "person");
    }
    if (((candidates >> kMenBit) & 1) != 0) {
        candidates |= replaceFirstEnding(line, kMenEnding, "people");
    }
    const int rows = std::min<int>(table.count(), kModernPhraseCount);
    replacePhraseRows(line, kPhraseFilter, candidates, rows, [&table](int k) {
        const PhrasePair& row = table.row(k + 1);
        return PhraseRow{row.phrase.view(), row.replacement.view()};
    });
    const int exclamation = findTextIn("!", line);
    if (exclamation != 0) line.setChar(exclamation, '.');
    const int stop = findTextIn(".", line);
    // Drawn on every call, full stop or not, so that later draws stay where they belong.
    const unsigned r = random.randomBelow(100);
    if (r < 30 && stop != 0) line.setChar(stop, '?');
}

void expandTabs(const Line& piece, ModernLine& line) {
    line = piece.view();
    const int length = line.length();
    char* const text = line.data();
    const auto* firstTab =
        static_cast<const char*>(std::memchr(text, '\t', static_cast<std::size_t>(length)));
    if (firstTab == nullptr) return;
    const int first = static_cast<int>(firstTab - text);
    const int tabs =
        static_cast<int>(std::count(firstTab, static_cast<const char*>(text + length), '\t'));
    const int expanded = length + tabs * (kTabBlanks - 1);
    // From the end backwards, a stretch between tabs at a time, so that every character
    // moves once.
    int end = length;  // the stretch still to move ends here
    int to = expanded;
    while (end > first) {
        int tab = end - 1;
        while (text[tab] != '\t') --tab;
        const int stretch = end - tab - 1;
        to -= stretch;
        std::memmove(text + to, text + tab + 1, static_cast<std::size_t>(stretch));
        to -= kTabBlanks;
        std::memset(text + to, ' ', kTabBlanks);
        end = tab;
    }
    line.setLength(expanded);
}

void modernWordScan(ModernLine& line, const ModernWordTable& words, RandomSource& random,
                    bool previousLineBlank) {
    int wordStart = 1;
    int wordEnd = wordStart + 1;
    while (wordStart <= line.length() && wordEnd <= line.length()) {
        const ScannedWord found = nextScannedWord(line, wordStart);
        if (found.start > line.length()) break;
        wordStart = found.start;
        wordEnd = found.end;

        if (found.mayFollowSentenceEnd && modern_rules::startsSentence(line, wordStart)) {
            modern_rules::insertOpenerOrHedge(line, random, wordStart, wordEnd);
            if (wordStart > line.length()) break;
            wordEnd = std::min(wordEnd, line.length() + 1);
        }

        // The index compares the word in place, case folded.
        const int size = wordEnd - wordStart;
        const int row = kModernWordIndex.findScanned(line.data() + (wordStart - 1), size);
        if (row == 0) {
            // The word is still there, a delimiter or the end of the line after it.
            wordStart = wordEnd;
        } else {
            const bool isI = size == 1 && upperCaseLetter(line[wordStart]) == 'I';
            const auto& replacement = words.replacement(row);
            modern_rules::replaceWord(line, wordStart, wordEnd, isI, replacement.view(),
                                      previousLineBlank);
            wordStart += replacement.length() - 1;
            wordStart = nextWordDelimiter(line, wordStart);
        }
        wordEnd = wordStart + 1;
    }
}

}  // namespace verbalix
