// SPDX-License-Identifier: MIT
// The modern line with the plain algorithms the fast paths replaced: tabs expanded one
// character at a time, every phrase row searched from the start of the line until it is
// gone, words found character by character, upper-cased into a copy and looked up by
// binary search. What happens to a word once found is the translator's own rule code.
// The fast-path tests and the differential fuzz targets check the translator against
// this, byte for byte and draw for draw.
#pragma once

#include <algorithm>
#include <string_view>

#include "fast_paths/reference_word_lookup.h"
#include "modern/fixed_texts.h"
#include "modern/modern_line.h"
#include "modern/word_list.h"
#include "modern/word_rules.h"
#include "text/characters.h"
#include "text/line_string.h"
#include "text/random_source.h"

namespace verbalix::detail::reference {

inline void expandTabs(ModernLine& line) {
    const int length = line.length();
    int tabs = 0;
    for (int i = 1; i <= length; ++i) tabs += line[i] == '\t' ? 1 : 0;
    if (tabs == 0) return;
    const int expanded = length + tabs * 7;
    int to = expanded;
    for (int from = length; from >= 1; --from) {
        const unsigned char c = line[from];
        const int copies = c == '\t' ? 8 : 1;
        for (int n = 0; n < copies; ++n, --to) {
            if (to <= kModernLineWidth) line.setChar(to, c == '\t' ? ' ' : c);
        }
    }
    line.setLength(expanded);
}

inline void replaceFirstEnding(ModernLine& line, std::string_view ending,
                               std::string_view replacement) {
    const int p = findText(ending, line.view());
    if (p <= 1 || !isWordCharacter(line.charAt(p - 1))) return;
    if (isWordCharacter(line.charAt(p + static_cast<int>(ending.size())))) return;
    deleteRange(line, p, static_cast<int>(ending.size()));
    insertText(replacement, line, p);
}

inline void modernPhrases(ModernLine& line, const ModernPhraseTable& table, RandomSource& random) {
    replaceFirstEnding(line, "man", "person");
    replaceFirstEnding(line, "men", "people");
    for (int number = 1; number <= table.count(); ++number) {
        const PhrasePair& row = table.row(number);
        int p = findText(row.phrase.view(), line.view());
        while (p != 0) {
            deleteRange(line, p, row.phrase.length());
            insertText(row.replacement.view(), line, p);
            p = findText(row.phrase.view(), line.view());
        }
    }
    const int exclamation = findText("!", line.view());
    if (exclamation != 0) line.setChar(exclamation, '.');
    const int stop = findText(".", line.view());
    const unsigned r = random.randomBelow(100);
    if (r < 30 && stop != 0) line.setChar(stop, '?');
}

inline void modernWords(ModernLine& line, const ModernWordTable& words, RandomSource& random,
                        bool previousLineBlank) {
    int wordStart = 1;
    int wordEnd = wordStart + 1;
    while (wordStart <= line.length() && wordEnd <= line.length()) {
        while (wordStart <= line.length() && !isWordCharacter(line[wordStart])) ++wordStart;
        if (wordStart > line.length()) break;
        wordEnd = wordStart + 1;
        while (wordEnd <= line.length() && isWordCharacter(line[wordEnd])) ++wordEnd;
        if (modern_rules::startsSentence(line, wordStart)) {
            modern_rules::insertOpenerOrHedge(line, random, wordStart, wordEnd);
            if (wordStart > line.length()) break;
            wordEnd = std::min(wordEnd, line.length() + 1);
        }
        const Line key = upperCaseText(copyRange(line.view(), wordStart, wordEnd - wordStart));
        const int row = lookup(words, key.view(), kModernWordCount);
        if (row != 0) {
            const auto& replacement = words.replacement(row);
            modern_rules::replaceWord(line, wordStart, wordEnd, key == "I", replacement.view(),
                                      previousLineBlank);
            wordStart += replacement.length() - 1;
        }
        while (wordStart <= line.length() && isWordCharacter(line[wordStart])) ++wordStart;
        wordEnd = wordStart + 1;
    }
}

}  // namespace verbalix::detail::reference
