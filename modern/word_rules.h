// SPDX-License-Identifier: MIT
// What the modern word scan does around one word: the opener or hedge before a sentence
// and the replacement of the word with its capital. How the scan finds the word and its
// row in the word list is up to the caller.
#pragma once

#include <string_view>

#include "modern/fixed_texts.h"
#include "modern/modern_line.h"
#include "text/character_table.h"
#include "text/characters.h"
#include "text/line_replace.h"
#include "text/line_string.h"
#include "text/random_source.h"
#include "text/short_replace.h"

namespace verbalix::detail::modern_rules {

inline constexpr CharSet kSentenceEnders{{'\t', '\t'}, {'!', '!'}, {'.', '.'}, {'?', '?'}};

// The word at wordStart starts a sentence when a full stop stands two or three places
// before it, in the line as it now reads.
inline bool startsSentence(const ModernLine& line, int wordStart) {
    return line.charAt(wordStart - 2) == '.' || line.charAt(wordStart - 3) == '.';
}

// One to four draws: an opener, a hedge or nothing. Moves wordStart and wordEnd past
// what was inserted.
inline void insertOpenerOrHedge(ModernLine& line, RandomSource& random, int& wordStart,
                                int& wordEnd) {
    int opener = 0;
    for (int number = 1; number <= static_cast<int>(kSentenceOpeners.size()); ++number) {
        if (random.randomBelow(100) < 9) {
            opener = number;
            break;
        }
    }
    if (opener != 0) {
        const std::string_view text = kSentenceOpeners[opener - 1];
        insertText(text, line, wordStart);
        wordStart += static_cast<int>(text.size());
        wordEnd += static_cast<int>(text.size());
        if (wordStart > line.length()) return;
        // A lone "I" keeps its capital, also at the end of the line.
        const unsigned char first = line[wordStart];
        const int next = line.charAt(wordStart + 1);
        if (!(first == 'I' && (next == ' ' || next == -1))) {
            line.setChar(wordStart, lowerCaseLetter(first));
        }
        return;
    }
    if (random.randomBelow(100) >= 60) return;
    const std::string_view hedge = kHedgeSentences[random.randomBelow(kHedgeCount)];
    insertText(kHedgeGap, line, wordStart);
    insertText(hedge, line, wordStart);
    const int moved = static_cast<int>(hedge.size() + kHedgeGap.size());
    wordStart += moved;
    wordEnd += moved;
}

// Whether the replacement of a scanned "I" gets its capital: at the start of the line,
// after a sentence ender (blanks between allowed) or after a blank line.
inline bool capitalisesI(const ModernLine& line, int wordStart, bool previousLineBlank) {
    int position = wordStart - 1;
    while (position >= 1 && kBlankCharacters.contains(line[position])) --position;
    return position < 1 || kSentenceEnders.contains(line[position]) || previousLineBlank;
}

// The word at [wordStart, wordEnd) gives way to replacement, which keeps the word's
// capital (an "I" gets one as capitalisesI says). isI: the word is "I" or "i". The
// replacement is a text or a table's LineString.
template <class Text>
void replaceWord(ModernLine& line, int wordStart, int wordEnd, bool isI, const Text& replacement,
                 bool previousLineBlank) {
    const bool capital =
        isI ? capitalisesI(line, wordStart, previousLineBlank) : isCapitalLetter(line[wordStart]);
    replaceShortRange(line, wordStart, wordEnd - wordStart, replacement);
    if (capital) line.setChar(wordStart, upperCaseLetter(line[wordStart]));
}

}  // namespace verbalix::detail::modern_rules
