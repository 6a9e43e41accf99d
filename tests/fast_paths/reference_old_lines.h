// SPDX-License-Identifier: MIT
// The old-fashioned line with the plain algorithms the fast paths replaced: every phrase
// row searched from the start of the line until it is gone, words found character by
// character, upper-cased into a copy and looked up by binary search. What happens to a
// word once found is the translator's own rule code. The fast-path tests and the
// differential fuzz targets check the translator against this, byte for byte and draw
// for draw.
#pragma once

#include <string_view>

#include "fast_paths/reference_word_lookup.h"
#include "oldstyle/fixed_texts.h"
#include "oldstyle/old_fashioned_line.h"
#include "oldstyle/phrase_table.h"
#include "oldstyle/word_list.h"
#include "oldstyle/word_rules.h"
#include "text/characters.h"
#include "text/line_string.h"
#include "text/random_source.h"

namespace verbalix::detail::reference {

inline void replaceAt(OldFashionedLine& line, int position, int count, std::string_view text) {
    deleteRange(line, position, count);
    insertText(text, line, position);
}

inline void contractOver(OldFashionedLine& line, std::string_view fragment) {
    const int p = findText(fragment, line.view());
    if (p > 0 && !isWordCharacter(line.charAt(p - 1))) line.setChar(p + 1, '\'');
}

inline void compound(OldFashionedLine& line, std::string_view fragment, std::string_view text) {
    const int p = findText(fragment, line.view());
    if (p > 0 && isWordCharacter(line.charAt(p - 1))) {
        replaceAt(line, p, static_cast<int>(fragment.size()), text);
    }
}

inline void oldPhrases(OldFashionedLine& line) {
    for (const PhraseRow& row : kOldFashionedPhraseRows) {
        const int size = static_cast<int>(row.phrase.size());
        for (int p = findText(row.phrase, line.view()); p > 0;
             p = findText(row.phrase, line.view())) {
            replaceAt(line, p, size, row.replacement);
        }
    }
    contractOver(line, kOverCapital);
    contractOver(line, kOverSmall);
    contractOver(line, kOverSmall);
    compound(line, kPersonFragment, kPersonCompound);
    compound(line, kPeopleFragment, kPeopleCompound);
}

inline void oldWords(OldFashionedLine& line, const OldFashionedWordTable& table,
                     RandomSource& random, OldFashionedScanState& scan) {
    old_fashioned_rules::Word word{1, 2};
    while (word.start <= line.length() && word.end <= line.length()) {
        while (word.start <= line.length() && !isWordCharacter(line.charAt(word.start))) {
            ++word.start;
        }
        if (word.start > line.length()) break;
        word.end = word.start + 1;
        while (word.end <= line.length() && isWordCharacter(line.charAt(word.end))) ++word.end;
        old_fashioned_rules::interjection(line, random, scan, word);
        scan.previousLineBlank = false;

        const Line key = upperCaseText(copyRange(line.view(), word.start, word.end - word.start));
        const unsigned n = random.randomBelow(100);
        std::string_view replacement;
        if (key == kThereforeWord && line.charAt(word.end) == ',') {
            replacement = old_fashioned_rules::thereforeReplacement(n);
        } else if (key == kYouWord && old_fashioned_rules::youRuleApplies(n)) {
            replacement = old_fashioned_rules::youReplacement(n);
        } else if (const int row = lookup(table, key.view(), kOldFashionedWordCount); row != 0) {
            replacement = table.replacement(row).view();
        }
        if (!replacement.empty()) old_fashioned_rules::replaceWord(line, word, replacement);
        while (word.start <= line.length() && isWordCharacter(line.charAt(word.start))) {
            ++word.start;
        }
        word.end = word.start + 1;
    }
}

inline void oldLine(OldFashionedLine& line, const OldFashionedWordTable& table,
                    RandomSource& random, bool& previousLineBlank) {
    OldFashionedScanState scan{previousLineBlank, false};
    oldPhrases(line);
    oldWords(line, table, random, scan);
    previousLineBlank = isBlankLine(line.view());
}

}  // namespace verbalix::detail::reference
