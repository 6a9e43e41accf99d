// SPDX-License-Identifier: MIT
// What the old-fashioned word scan does around one word: the interjection before it, the
// special words and the replacement of the word. How the scan finds the word and its row
// in the word list is up to the caller.
#pragma once

#include <string_view>

#include "oldstyle/fixed_texts.h"
#include "oldstyle/old_fashioned_line.h"
#include "text/characters.h"
#include "text/line_replace.h"
#include "text/line_string.h"
#include "text/random_source.h"
#include "text/short_replace.h"

namespace verbalix::detail::old_fashioned_rules {

// The word scanned: [start, end) of the line, end a delimiter or the line's end.
struct Word {
    int start;
    int end;
};

inline void insertInterjection(OldFashionedLine& line, Word& word, std::string_view text,
                               bool lowerCaseWord) {
    insertText(text, line, word.start);
    const int size = static_cast<int>(text.size());
    word.start += size;
    word.end += size;
    // "I" as a word of its own keeps its capital.
    const bool standaloneI = line.charAt(word.start) == 'I' && line.charAt(word.start + 1) == ' ';
    if (lowerCaseWord && !standaloneI && word.start <= line.length()) {
        line.setChar(word.start, lowerCaseLetter(line[word.start]));
    }
}

// Maybe an interjection before the word, which then moves behind it. Every case whose
// condition holds draws a number, whether or not it then inserts.
inline void interjection(OldFashionedLine& line, RandomSource& random, OldFashionedScanState& scan,
                         Word& word) {
    const int c2 = line.charAt(word.start - 2);
    const int c3 = line.charAt(word.start - 3);
    const bool exclamation = c2 == '!' || c3 == '!';
    const bool fullStop = c2 == '.' || c3 == '.';
    const bool sentenceStart = fullStop || (scan.previousLineBlank && word.start < 20);
    if (exclamation) {
        const unsigned r = random.randomBelow(100);
        if (r < 26 && !scan.dearestLordUsed) {
            insertInterjection(line, word, kDearestLord, true);
            scan.dearestLordUsed = true;
            return;
        }
    }
    if (sentenceStart && random.randomBelow(100) < 8) {
        insertInterjection(line, word, kMyBrethren, true);
        return;
    }
    if (sentenceStart && random.randomBelow(100) < 9) {
        insertInterjection(line, word, kVerily, true);
        return;
    }
    if (fullStop && random.randomBelow(100) < 9) {
        insertInterjection(line, word, kAmen, false);
        return;
    }
    if (sentenceStart && random.randomBelow(100) < 9) {
        insertInterjection(line, word, kPraiseBeToGod, false);
    }
}

// The special words, for the draw n. THEREFORE with a comma right after it becomes ergo
// or thus, or stays (empty). YOU, where its rule applies (elsewhere the word list
// decides), becomes ye or stays.
constexpr std::string_view thereforeReplacement(unsigned n) {
    if (n >= 70) return {};
    return n < 30 ? kErgo : kThus;
}
constexpr bool youRuleApplies(unsigned n) { return n < 70; }
constexpr std::string_view youReplacement(unsigned n) { return n < 40 ? kYe : std::string_view{}; }

// The word gives way to replacement (a text or a table's LineString); only its first
// letter's capital stays.
template <class Text>
void replaceWord(OldFashionedLine& line, const Word& word, const Text& replacement) {
    const bool capital = isCapitalLetter(line.charAt(word.start));
    replaceShortRange(line, word.start, word.end - word.start, replacement);
    if (capital) line.setChar(word.start, upperCaseLetter(line[word.start]));
}

}  // namespace verbalix::detail::old_fashioned_rules
