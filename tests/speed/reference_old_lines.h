// SPDX-License-Identifier: MIT
// The straightforward old-fashioned line algorithms, kept as they were before the fast paths:
// every phrase row searched from the start of the line until it is gone, every word
// upper-cased into a copy and looked up with the binary search of WordTable. The speed
// tests and the differential fuzz targets check the translator against these, byte for
// byte and draw for draw.
#pragma once

#include <algorithm>
#include <string_view>

#include "oldstyle/fixed_texts.h"
#include "oldstyle/old_fashioned_line.h"
#include "oldstyle/phrase_table.h"
#include "oldstyle/word_list.h"
#include "text/characters.h"
#include "text/line_string.h"
#include "text/random_source.h"

namespace verbalix::reference {

// Rewrites one old-fashioned line in place: phrases are exchanged first, then a scan over the
// words may insert an interjection before a word and replace the word itself. The scan works
// through references to the caller's line, random source and blank-line flag, so its effects
// outlast it. That flag links successive lines: it is read at the first word, cleared, and set
// again from the finished line. Draws depend on the text, so the order of the tests that take them
// is part of the result.
inline void replaceAt(OldFashionedLine& line, int position, int count, std::string_view text) {
    deleteRange(line, position, count);
    insertText(text, line, position);
}

inline void contractOver(OldFashionedLine& line, std::string_view fragment) {
    const int p = findText(fragment, line.view());
    // Overwrites the second character of the fragment, so the length stays the same: a fragment
    // "over" at 5 gets its apostrophe at 6. A match inside a word, as in "clover", is left alone.
    if (p > 0 && !isWordCharacter(line.charAt(p - 1))) line.setChar(p + 1, '\'');
}

inline void compound(OldFashionedLine& line, std::string_view fragment, std::string_view text) {
    const int p = findText(fragment, line.view());
    // The opposite condition to contractOver: the fragment must be joined to a word before it.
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
    // One call changes at most the first match. The apostrophe hides that match from the second
    // call, which can then reach the next one.
    contractOver(line, kOverSmall);
    contractOver(line, kOverSmall);
    compound(line, kPersonFragment, kPersonCompound);
    compound(line, kPeopleFragment, kPeopleCompound);
}

struct OldWordScan {
    OldFashionedLine& line;
    const OldFashionedWordTable& table;
    RandomSource& random;
    // A reference to the caller's flag, so clearing it in run() also clears it for the caller.
    bool& previousLineBlank;
    // A new scan is built for each line, so this limits the interjection to once per line.
    bool dearestLordUsed = false;
    int wordStart = 1;
    int wordEnd = 2;

    void insertInterjection(std::string_view text, bool lowerCaseWord) {
        insertText(text, line, wordStart);
        const int size = static_cast<int>(text.size());
        wordStart += size;
        wordEnd += size;
        const bool standaloneI = line.charAt(wordStart) == 'I' && line.charAt(wordStart + 1) == ' ';
        // The length is checked because the insertion may have pushed the word off the end of the
        // line.
        if (lowerCaseWord && !standaloneI && wordStart <= line.length()) {
            line.setChar(wordStart, lowerCaseLetter(line[wordStart]));
        }
    }

    void interjection() {
        const int c2 = line.charAt(wordStart - 2);
        const int c3 = line.charAt(wordStart - 3);
        const bool exclamation = c2 == '!' || c3 == '!';
        const bool fullStop = c2 == '.' || c3 == '.';
        // After a blank line a word counts as a sentence start without a full stop, provided it
        // begins before position 20.
        const bool sentenceStart = fullStop || (previousLineBlank && wordStart < 20);
        if (exclamation) {
            // The number is drawn even when dearestLordUsed is already set; testing the flag first
            // would shift all later draws.
            const unsigned r = random.randomBelow(100);
            if (r < 26 && !dearestLordUsed) {
                insertInterjection(kDearestLord, true);
                dearestLordUsed = true;
                return;
            }
        }
        // The condition stands before the draw, so no number is taken in mid-sentence. If nothing
        // is inserted, a word after a full stop uses four draws from here on, and one that merely
        // follows a blank line uses three.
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

    void replaceWord(std::string_view text) {
        // The case has to be read before the old word is deleted.
        const bool capital = isCapitalLetter(line.charAt(wordStart));
        replaceAt(line, wordStart, wordEnd - wordStart, text);
        if (capital) line.setChar(wordStart, upperCaseLetter(line[wordStart]));
    }

    void replacement() {
        const Line word = upperCaseText(copyRange(line.view(), wordStart, wordEnd - wordStart));
        // One draw is taken per word, before it is known whether the word needs it.
        const unsigned n = random.randomBelow(100);
        if (word == kThereforeWord && line.charAt(wordEnd) == ',') {
            // 0 to 29 gives kErgo, 30 to 69 gives kThus, and 70 to 99 keeps the word; the table is
            // not asked in any of these cases.
            if (n < 70) replaceWord(n < 30 ? kErgo : kThus);
            return;
        }
        // 0 to 39 gives kYe, 40 to 69 keeps the word, and from 70 on the table decides.
        if (word == kYouWord && n < 70) {
            if (n < 40) replaceWord(kYe);
            return;
        }
        const int i = table.lookup(word.view(), kOldFashionedWordCount);
        if (i != 0) replaceWord(table.replacement(i).view());
    }

    void run() {
        wordEnd = wordStart + 1;
        while (wordStart <= line.length() && wordEnd <= line.length()) {
            while (wordStart <= line.length() && !isWordCharacter(line.charAt(wordStart))) {
                ++wordStart;
            }
            if (wordStart > line.length()) break;
            wordEnd = wordStart + 1;
            while (wordEnd <= line.length() && isWordCharacter(line.charAt(wordEnd))) ++wordEnd;
            // This must run before the flag is cleared, since it reads it, and before
            // replacement(), which relies on the shifted word positions.
            interjection();
            previousLineBlank = false;
            replacement();
            // wordStart still points at the start of the replaced text, so this passes its first
            // word; further words in a longer replacement are scanned in their turn.
            while (wordStart <= line.length() && isWordCharacter(line.charAt(wordStart))) {
                ++wordStart;
            }
            wordEnd = wordStart + 1;
        }
    }
};

inline void oldLine(OldFashionedLine& line, const OldFashionedWordTable& table,
                    RandomSource& random, bool& previousLineBlank) {
    oldPhrases(line);
    OldWordScan{line, table, random, previousLineBlank}.run();
    // Set after the scan, which clears the flag at the first word, so that the next line sees how
    // this one ended up.
    previousLineBlank = isBlankLine(line.view());
}

}  // namespace verbalix::reference
