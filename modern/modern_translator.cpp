// SPDX-License-Identifier: MIT
#include "modern/modern_translator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "job/text_file.h"
#include "modern/phrase_pass.h"
#include "modern/word_list_index.h"
#include "platform/memory.h"
#include "text/character_table.h"
#include "text/characters.h"
#include "text/line_replace.h"
#include "text/word_runs.h"

namespace verbalix {

const TranslationStyle modernStyle{"MODERN.TMP", &modernTranslator, false};

namespace {

inline constexpr CharSet kSentenceEnders{{'\t', '\t'}, {'!', '!'}, {'.', '.'}, {'?', '?'}};
inline constexpr std::string_view kHedgeGap = "  ";
inline constexpr std::string_view kRemarkIndent = "        ";

// --- the width of the line (see modern_line.h) ---------------------------------------

// A blank from a tab never joins a phrase: phrases hold single blanks between non-blanks.
constexpr bool phrasesHaveOnlyInnerSingleBlanks() {
    for (const PhraseRow& row : kModernPhraseRows) {
        const std::string_view p = row.phrase;
        if (p.empty() || p.front() == ' ' || p.back() == ' ') return false;
        if (p.find("  ") != std::string_view::npos) return false;
    }
    return true;
}
static_assert(phrasesHaveOnlyInnerSingleBlanks());

// Characters the phrase pass can leave from 255 input characters: the total cost is at
// most 255 and no character costs less than the least of 1/8 (tab blanks), 3/6 (the
// man/men endings) and kPhraseCostFloor.
constexpr int phrasePassBound() {
    CostFloor floor = kPhraseCostFloor;
    if (floor.numerator * kTabBlanks > floor.denominator) floor = {1, kTabBlanks};
    return kLineWidth * floor.denominator / floor.numerator;
}

constexpr int longestInsertion() {
    int longest = 0;
    for (std::string_view opener : kSentenceOpeners) {
        longest = std::max(longest, static_cast<int>(opener.size()));
    }
    for (std::string_view hedge : kHedgeSentences) {
        longest = std::max(longest, static_cast<int>(hedge.size() + kHedgeGap.size()));
    }
    return longest;
}

// The most a word of k letters can grow when it is replaced.
constexpr int longestGrowth(int k) {
    int growth = 0;
    for (const WordRow& row : kModernWordList) {
        if (static_cast<int>(row.key.size()) != k) continue;
        growth = std::max(growth, static_cast<int>(row.replacement.size()) - k);
    }
    return growth;
}

// A word of k letters and the delimiter after it gain at most insertion + growth(k);
// the words and their delimiters take at most the whole line plus one.
constexpr int modernLineBound() {
    const int before = phrasePassBound();
    int gainNumerator = 0;
    int gainDenominator = 1;
    for (int k = 1; k <= kModernKeyWidth; ++k) {
        const int gain = longestInsertion() + longestGrowth(k);
        if (gain * gainDenominator > gainNumerator * (k + 1)) {
            gainNumerator = gain;
            gainDenominator = k + 1;
        }
    }
    const int gained = ((before + 1) * gainNumerator + gainDenominator - 1) / gainDenominator;
    return before + gained;
}
static_assert(phrasePassBound() == 2380);
static_assert(modernLineBound() == 42857);
static_assert(kModernLineWidth >= modernLineBound() + 2, "room for the line end too");

// --- one line ------------------------------------------------------------------------

// The word at wordStart starts a sentence when a full stop stands two or three places
// before it, in the line as it now reads.
bool startsSentence(const ModernLine& line, int wordStart) {
    return line.charAt(wordStart - 2) == '.' || line.charAt(wordStart - 3) == '.';
}

// One to four draws: an opener, a hedge or nothing. Moves wordStart and wordEnd past
// what was inserted.
void insertOpenerOrHedge(ModernLine& line, RandomSource& random, int& wordStart, int& wordEnd) {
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
    const std::string_view hedge = kHedgeSentences[random.randomBelow(15)];
    insertText(kHedgeGap, line, wordStart);
    insertText(hedge, line, wordStart);
    const int moved = static_cast<int>(hedge.size() + kHedgeGap.size());
    wordStart += moved;
    wordEnd += moved;
}

// Whether the replacement of a scanned "I" gets its capital: at the start of the line,
// after a sentence ender (blanks between allowed) or after a blank line.
bool capitalisesI(const ModernLine& line, int wordStart, bool previousLineBlank) {
    int position = wordStart - 1;
    while (position >= 1 && kBlankCharacters.contains(line[position])) --position;
    return position < 1 || kSentenceEnders.contains(line[position]) || previousLineBlank;
}

}  // namespace

void expandTabs(ModernLine& line) {
    const int length = line.length();
    char* const text = line.data();
    const auto* firstTab =
        static_cast<const char*>(std::memchr(text, '\t', static_cast<std::size_t>(length)));
    if (firstTab == nullptr) return;
    const int first = static_cast<int>(firstTab - text);
    const int tabs =
        static_cast<int>(std::count(firstTab, static_cast<const char*>(text + length), '\t'));
    const int expanded = length + tabs * (kTabBlanks - 1);
    if (expanded <= kModernLineWidth) {
        // From the end backwards, a stretch between tabs at a time, so that every
        // character moves once.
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
        return;
    }
    // The same, with what falls past the width cut off.
    int to = expanded;
    for (int from = length; from >= 1; --from) {
        const unsigned char c = line[from];
        const int copies = c == '\t' ? kTabBlanks : 1;
        for (int n = 0; n < copies; ++n, --to) {
            if (to <= kModernLineWidth) line.setChar(to, c == '\t' ? ' ' : c);
        }
    }
    line.setLength(expanded);
}

void modernWordScan(ModernLine& line, const ModernWordTable& words, RandomSource& random,
                    bool previousLineBlank) {
    // 1-based: the first position at or after `from` that holds a word character, or that
    // holds none; length + 1 when there is none.
    const auto nextWordCharacter = [&line](int from) {
        return 1 + findWordCharacter(line.data(), from - 1, line.length(), kModernLineWidth);
    };
    const auto nextDelimiter = [&line](int from) {
        return 1 + findWordDelimiter(line.data(), from - 1, line.length(), kModernLineWidth);
    };
    int wordStart = 1;
    int wordEnd = wordStart + 1;
    while (wordStart <= line.length() && wordEnd <= line.length()) {
        const int length = line.length();
        wordStart = nextWordCharacter(wordStart);
        if (wordStart > length) break;
        wordEnd = nextDelimiter(wordStart + 1);

        if (startsSentence(line, wordStart)) {
            insertOpenerOrHedge(line, random, wordStart, wordEnd);
            if (wordStart > line.length()) break;
            wordEnd = std::min(wordEnd, line.length() + 1);
        }

        // The key is the word upper-cased and cut to a line's width; the index answers
        // what the table's binary search would, without making the copy.
        const std::string_view word =
            copyRange(line.view(), wordStart, std::min(wordEnd - wordStart, kLineWidth));
        // A scanned word holds word characters only, and the line is wide enough to read
        // sixteen bytes from any word in it.
        const int row =
            wordStart - 1 + 16 <= kModernLineWidth
                ? kModernWordIndex.findScanned(word.data(), static_cast<int>(word.size()))
                : kModernWordIndex.find(word);
        if (row == 0) {
            // The word is still there, a delimiter or the end of the line after it.
            wordStart = wordEnd;
        } else {
            const bool isI = word.size() == 1 && upperCaseLetter(line[wordStart]) == 'I';
            const bool capital = isI ? capitalisesI(line, wordStart, previousLineBlank)
                                     : isCapitalLetter(line[wordStart]);
            const auto& replacement = words.replacement(row);
            replaceRange(line, wordStart, wordEnd - wordStart, replacement.view());
            if (capital) line.setChar(wordStart, upperCaseLetter(line[wordStart]));
            wordStart += replacement.length() - 1;
            wordStart = nextDelimiter(wordStart);
        }
        wordEnd = wordStart + 1;
    }
}

void writeClosingRemark(RunState& state, const ClosingRemarkList& remarks) {
    endOutputLine(state);
    std::string_view rest = remarks.entry(static_cast<int>(state.random.randomBelow(4)) + 1).view();
    while (!rest.empty()) {
        std::string_view piece = rest;
        if (rest.size() <= kClosingRemarkColumns) {
            rest = {};
        } else {
            const std::size_t blank = rest.substr(0, kClosingRemarkColumns).rfind(' ');
            if (blank == std::string_view::npos) {
                // No blank to break at: cut at the column and keep the rest.
                piece = rest.substr(0, kClosingRemarkColumns);
                rest.remove_prefix(kClosingRemarkColumns);
            } else {
                piece = rest.substr(0, blank);
                rest.remove_prefix(blank + 1);
            }
        }
        writeOutput(state, kRemarkIndent);
        writeOutput(state, piece);
        endOutputLine(state);
    }
    endOutputLine(state);
}

void modernTranslator(RunState& state) {
    Memory& memory = state.services.memory;
    if (memory.largestFreeBlock() < kModernMemoryNeeded) {
        state.outOfMemory = true;
        return;
    }
    // The memory test is only an estimate: a block refused now ends the translation the
    // same way, and the blocks already taken go back when this returns.
    state.outOfMemory = true;
    HeapBlock<ModernWordTable::Entry> wordBlock(memory, kModernWordCount);
    if (!wordBlock.ok()) return;
    HeapBlock<CaveatList::Entry> caveatBlock(memory, kCaveatCount);
    if (!caveatBlock.ok()) return;
    HeapBlock<PhrasePair> phraseBlock(memory, kModernPhraseCount);
    if (!phraseBlock.ok()) return;
    HeapBlock<ClosingRemarkList::Entry> remarkBlock(memory, kClosingRemarkCount);
    if (!remarkBlock.ok()) return;
    state.outOfMemory = false;

    ModernWordTable words(wordBlock.items());
    CaveatList caveats(caveatBlock.items());
    ModernPhraseTable phrases(phraseBlock.items());
    ClosingRemarkList remarks(remarkBlock.items());
    fillModernWordList(words);
    fillCaveatSentences(caveats);
    fillModernPhraseTable(phrases);
    fillClosingRemarks(remarks);

    bool previousLineBlank = false;
    state.random.randomizeFromClock(state.services.clock.timeOfDay());
    words.upperCaseKeys();

    endOutputLine(state);
    for (std::string_view line : kDisclaimer) {
        writeOutput(state, line);
        endOutputLine(state);
    }
    endOutputLine(state);

    // The pieces of a long input line are written one after the other as one line. The
    // first piece gives the indent and decides whether the line is blank, and with it the
    // caveat; the paragraph state changes after the last, so every piece is scanned in
    // the state that the line before left.
    bool firstPiece = true;
    bool lineBlank = false;
    Line input;
    ModernLine line;
    while (!state.ioFailed && !inputAtEnd(state)) {
        const LinePiece piece = readInputLine(state, input);
        line = input.view();
        expandTabs(line);
        if (firstPiece && !isBlankLine(line.view())) {
            int indent = 0;
            while (line.charAt(indent + 1) == ' ') ++indent;
            state.paragraphIndent = indent > kLargestCaveatIndent ? kFallbackIndent : indent;
        }
        recordIoOutcome(state);
        if (state.ioFailed) break;

        modernPhrasePass(line, phrases, state.random);
        modernWordScan(line, words, state.random, previousLineBlank);

        if (firstPiece) {
            lineBlank = isBlankLine(line.view());
            if (lineBlank && state.paragraphOpen) {
                writeOutput(
                    state,
                    repeatChar(' ', static_cast<std::uint8_t>(state.paragraphIndent)).view());
                writeOutput(
                    state,
                    caveats.entry(static_cast<int>(state.random.randomBelow(61)) + 1).view());
                endOutputLine(state);
            }
        }
        if (piece == LinePiece::more) {
            writeOutput(state, line.view());
            recordIoOutcome(state);
            firstPiece = false;
            continue;
        }
        previousLineBlank = lineBlank;
        state.paragraphOpen = !lineBlank;
        firstPiece = true;

        // The line and its line end in one write: the same bytes, flushes and outcome as
        // writeOutput and endOutputLine, one call fewer per line.
        const int length = line.length();
        appendText(line, state.lineEnd);
        writeOutput(state, line.view());
        line.setLength(length);
        recordIoOutcome(state);
    }

    // A line whose next piece could not be read still ends before the closing block.
    if (!firstPiece) endOutputLine(state);
    writeClosingRemark(state, remarks);
}

}  // namespace verbalix
