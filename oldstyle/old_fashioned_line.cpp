#include "oldstyle/old_fashioned_line.h"

#include <string_view>

#include "oldstyle/fixed_texts.h"
#include "oldstyle/line_growth_bound.h"
#include "oldstyle/phrase_table.h"
#include "text/characters.h"

namespace verbalix {

static_assert(line_growth::longestTranslatedLine() <= kOldStyleLineWidth,
              "the working line must hold the longest line a translation can make");

namespace {

bool isWordAt(const OldStyleLine& line, int position) {
    return isWordCharacter(line.charAt(position));
}

void replaceAt(OldStyleLine& line, int position, int count, std::string_view replacement) {
    deleteRange(line, position, count);
    insertText(replacement, line, position);
}

// "Over" and "over" lose their "v" to an apostrophe when they start a word.
void contractOver(OldStyleLine& line, std::string_view fragment) {
    const int p = findText(fragment, line.view());
    if (p > 0 && !isWordAt(line, p - 1)) line.setChar(p + 1, '\'');
}

// "person" and "people" right after a word character (salesperson, townspeople) become
// "man" and "men".
void compound(OldStyleLine& line, std::string_view fragment, std::string_view replacement) {
    const int p = findText(fragment, line.view());
    if (p > 0 && isWordAt(line, p - 1)) {
        replaceAt(line, p, static_cast<int>(fragment.size()), replacement);
    }
}

struct WordScan {
    OldStyleLine& line;
    const OldFashionedWordTable& table;
    RandomSource& random;
    bool& previousLineBlank;
    bool dearestLordUsed = false;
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
        const bool sentenceStart = fullStop || (previousLineBlank && wordStart < 20);
        if (exclamation) {
            const unsigned r = random.randomBelow(100);
            if (r < 26 && !dearestLordUsed) {
                insertInterjection(kDearestLord, true);
                dearestLordUsed = true;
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

    void replacement() {
        const Line word = upperCaseText(copyRange(line.view(), wordStart, wordEnd - wordStart));
        const unsigned n = random.randomBelow(100);
        if (word == kThereforeWord && line.charAt(wordEnd) == ',') {
            if (n < 70) replaceWord(n < 30 ? kErgo : kThus);
            return;
        }
        if (word == kYouWord && n < 70) {
            if (n < 40) replaceWord(kYe);
            return;
        }
        const int i = table.lookup(word.view(), kOldFashionedWordListCapacity);
        if (i != 0) replaceWord(table.replacement(i).view());
    }

    void run() {
        wordEnd = wordStart + 1;
        while (wordStart <= line.length() && wordEnd <= line.length()) {
            while (wordStart <= line.length() && !isWordAt(line, wordStart)) ++wordStart;
            if (wordStart > line.length()) break;
            wordEnd = wordStart + 1;
            while (wordEnd <= line.length() && isWordAt(line, wordEnd)) ++wordEnd;
            interjection();
            previousLineBlank = false;
            replacement();
            // Resume after the first run of word characters, so that the later words of a
            // multi-word replacement are looked up in turn.
            while (wordStart <= line.length() && isWordAt(line, wordStart)) ++wordStart;
            wordEnd = wordStart + 1;
        }
    }
};

}  // namespace

void applyOldFashionedPhrases(OldStyleLine& line) {
    for (const PhraseRow& row : kOldFashionedPhraseTable) {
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

void translateOldFashionedLine(OldStyleLine& line, const OldFashionedWordTable& table,
                               RandomSource& random, bool& previousLineBlank) {
    applyOldFashionedPhrases(line);
    WordScan{line, table, random, previousLineBlank}.run();
    previousLineBlank = isBlankLine(line.view());
}

}  // namespace verbalix
