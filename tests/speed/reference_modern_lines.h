// SPDX-License-Identifier: MIT
// The straightforward modern line algorithms, kept as they were before the fast paths:
// every phrase row searched from the start of the line until it is gone, every word
// upper-cased into a copy and looked up with the binary search of WordTable. The speed
// tests and the differential fuzz targets check the translator against these, byte for
// byte and draw for draw.
#pragma once

#include <algorithm>
#include <string_view>

#include "modern/fixed_texts.h"
#include "modern/modern_line.h"
#include "modern/word_list.h"
#include "text/characters.h"
#include "text/line_string.h"
#include "text/random_source.h"

namespace verbalix::reference {

// Rewrites one modern line in place, with positions counted from 1: tabs become blanks, phrases
// are exchanged, then a scan from left to right treats the words. The phrase step takes one random
// draw per line, while the word scan draws at sentence starts, where it may insert an opener or a
// hedge before it looks the word up. Insertions can push text off the end of a full line, so
// positions are compared with the length again after them. The number and order of the draws are
// part of the result and must not change.
inline void expandTabs(ModernLine& line) {
    const int length = line.length();
    int tabs = 0;
    for (int i = 1; i <= length; ++i) tabs += line[i] == '\t' ? 1 : 0;
    if (tabs == 0) return;
    // A tab turns into eight blanks wherever it stands, a gain of seven: "a", tab, "b" grows from
    // 3 to 10.
    const int expanded = length + tabs * 7;
    int to = expanded;
    // Working from the right keeps `to` at or beyond `from`, so no character is overwritten before
    // it has been read.
    for (int from = length; from >= 1; --from) {
        const unsigned char c = line[from];
        const int copies = c == '\t' ? 8 : 1;
        for (int n = 0; n < copies; ++n, --to) {
            // What falls beyond the line width is dropped, but `to` still counts down so that the
            // rest lands in its proper place.
            if (to <= kModernLineWidth) line.setChar(to, c == '\t' ? ' ' : c);
        }
    }
    line.setLength(expanded);
}

inline void replaceFirstEnding(ModernLine& line, std::string_view ending,
                               std::string_view replacement) {
    const int p = findText(ending, line.view());
    // This covers both "not found" (0) and a match at the start of the line. In "postman" the
    // match is at 5, giving "postperson"; a first match that is no ending is not followed by a
    // search for a later one.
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
        // The search restarts at the beginning, so a phrase formed by a replacement and its
        // neighbours is caught too. A row whose replacement contained its own phrase would never
        // finish.
        while (p != 0) {
            deleteRange(line, p, row.phrase.length());
            insertText(row.replacement.view(), line, p);
            p = findText(row.phrase.view(), line.view());
        }
    }
    // This comes before the search for a full stop, so "Stop!" becomes "Stop." and can then become
    // "Stop?".
    const int exclamation = findText("!", line.view());
    if (exclamation != 0) line.setChar(exclamation, '.');
    const int stop = findText(".", line.view());
    // The draw is taken even when the line has no full stop, which keeps the later draws in step.
    const unsigned r = random.randomBelow(100);
    if (r < 30 && stop != 0) line.setChar(stop, '?');
}

inline bool startsSentence(const ModernLine& line, int wordStart) {
    // The full stop may be two or three places back: in "End. Now" the word starts at 6 and the
    // stop is at 4.
    return line.charAt(wordStart - 2) == '.' || line.charAt(wordStart - 3) == '.';
}

inline void insertOpenerOrHedge(ModernLine& line, RandomSource& random, int& wordStart,
                                int& wordEnd) {
    int opener = 0;
    // Openers are tried in order with a 9 in 100 chance apiece, so choosing the third takes three
    // draws and later ones are less likely.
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
        // The opener may have pushed the word off the end, leaving no letter to change.
        if (wordStart > line.length()) return;
        const unsigned char first = line[wordStart];
        const int next = line.charAt(wordStart + 1);
        // A lone "I", followed by a blank or the end of the line (-1), keeps its capital.
        if (!(first == 'I' && (next == ' ' || next == -1))) {
            line.setChar(wordStart, lowerCaseLetter(first));
        }
        return;
    }
    if (random.randomBelow(100) >= 60) return;
    const std::string_view hedge = kHedgeSentences[random.randomBelow(15)];
    // The blanks go in first and the hedge then goes in before them, at the same position. The
    // word after them keeps its capital.
    insertText("  ", line, wordStart);
    insertText(hedge, line, wordStart);
    const int moved = static_cast<int>(hedge.size() + 2);
    wordStart += moved;
    wordEnd += moved;
}

inline bool capitalisesI(const ModernLine& line, int wordStart, bool previousLineBlank) {
    constexpr CharSet kSentenceEnders{{'\t', '\t'}, {'!', '!'}, {'.', '.'}, {'?', '?'}};
    int position = wordStart - 1;
    while (position >= 1 && kBlankCharacters.contains(line[position])) --position;
    // "I" is a capital anywhere, so its own case says nothing; what stands before it decides
    // whether the replacement gets one.
    return position < 1 || kSentenceEnders.contains(line[position]) || previousLineBlank;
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
        if (startsSentence(line, wordStart)) {
            insertOpenerOrHedge(line, random, wordStart, wordEnd);
            if (wordStart > line.length()) break;
            // After an insertion the word may be cut off by the line's end, so its end is limited
            // to one past the last character.
            wordEnd = std::min(wordEnd, line.length() + 1);
        }
        const Line key = upperCaseText(copyRange(line.view(), wordStart, wordEnd - wordStart));
        const int row = words.lookup(key.view(), kModernWordCount);
        if (row != 0) {
            const bool capital = key == "I" ? capitalisesI(line, wordStart, previousLineBlank)
                                            : isCapitalLetter(line[wordStart]);
            const auto& replacement = words.replacement(row);
            deleteRange(line, wordStart, wordEnd - wordStart);
            insertText(replacement.view(), line, wordStart);
            if (capital) line.setChar(wordStart, upperCaseLetter(line[wordStart]));
            // Moves to the last character of the replacement, and the loop below steps past it, so
            // the new text is not looked up again. Five characters put in at 10 lead to 14, then
            // 15.
            wordStart += replacement.length() - 1;
        }
        while (wordStart <= line.length() && isWordCharacter(line[wordStart])) ++wordStart;
        wordEnd = wordStart + 1;
    }
}

}  // namespace verbalix::reference
