// SPDX-License-Identifier: MIT
#include "modern/modern_line.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verbalix::detail {

// The word scan reads sixteen bytes from the start of any word, and the translator puts
// the line end behind the text.
static_assert(modern_growth::modernLineBound() + 16 <= kModernLineWidth,
              "the working line must hold the longest line a translation can make");
// A piece of at most kLineWidth characters keeps all its blanks when its tabs expand.
static_assert(kLineWidth * kTabBlanks <= kModernLineWidth);

namespace {

constexpr std::string_view kManEnding = "man";
constexpr std::string_view kMenEnding = "men";
constexpr std::string_view kExclamation = "!";
constexpr std::string_view kFullStop = ".";

// The rows, then the two word endings, the '!' and the full stop, each with its bit in the
// prefilter: a text whose bit is clear cannot occur in the line. The table a translation
// fills holds these rows.
constexpr std::size_t kManBit = kModernPhraseCount;
constexpr std::size_t kMenBit = kModernPhraseCount + 1;
constexpr std::size_t kExclamationBit = kModernPhraseCount + 2;
constexpr std::size_t kFullStopBit = kModernPhraseCount + 3;

constexpr std::array<std::string_view, kModernPhraseCount + 4> filteredTexts() {
    std::array<std::string_view, kModernPhraseCount + 4> texts{};
    for (std::size_t k = 0; k < kModernPhraseRows.size(); ++k)
        texts[k] = kModernPhraseRows[k].phrase;
    texts[kManBit] = kManEnding;
    texts[kMenBit] = kMenEnding;
    texts[kExclamationBit] = kExclamation;
    texts[kFullStopBit] = kFullStop;
    return texts;
}

constexpr bool has(PhrasePrefilter::Mask mask, std::size_t bit) { return ((mask >> bit) & 1) != 0; }

// A blank line stays blank and any other keeps a character that is not a blank: every text
// the passes look for and every text they put in place of one has such a character (and
// the word scan acts only at words, inserting without taking anything away).
constexpr bool noneBlank(std::initializer_list<std::string_view> texts) {
    for (std::string_view text : texts) {
        if (isBlankLine(text)) return false;
    }
    return true;
}
constexpr bool rowsNotBlank() {
    for (const PhraseRow& row : kModernPhraseRows) {
        if (isBlankLine(row.phrase) || isBlankLine(row.replacement)) return false;
    }
    for (const WordRow& row : kModernWordList) {
        if (isBlankLine(row.key) || isBlankLine(row.replacement)) return false;
    }
    return true;
}
static_assert(rowsNotBlank());
constexpr auto kFilteredTexts = filteredTexts();
constexpr PhrasePrefilter kPhraseFilter{kFilteredTexts};

// The word ending `ending` becomes `replacement`, but only at its first occurrence and
// only when a word character stands before it and none after it.
// Returns the rows the change may have made possible.
PhrasePrefilter::Mask replaceFirstEnding(ModernLine& line, std::string_view ending,
                                         std::string_view replacement) {
    const int p = findTextIn(ending, line);
    if (p <= 1 || !isWordCharacter(line.charAt(p - 1))) return 0;
    if (isWordCharacter(line.charAt(p + static_cast<int>(ending.size())))) return 0;
    replaceRange(line, p, static_cast<int>(ending.size()), replacement);
    return kPhraseFilter.rescanChange(line, p - 1, static_cast<int>(replacement.size()));
}

}  // namespace

bool mapModernKeyStarts(KeyStartMap& map, const char* block, std::size_t size) {
    return kPhraseFilter.mapKeyStarts(map, block, size);
}

void modernPhrasePass(ModernLine& line, const ModernPhraseTable& table, RandomSource& random,
                      KeyStarts starts) {
    PhrasePrefilter::Mask candidates =
        starts.map != nullptr ? kPhraseFilter.scanAtStarts(line, *starts.map, starts.from)
                              : kPhraseFilter.scan(line);
    constexpr std::string_view kPersonEnding = "person";
    constexpr std::string_view kPeopleEnding = "people";
    static_assert(
        noneBlank({kManEnding, kMenEnding, kPersonEnding, kPeopleEnding, kExclamation, kFullStop}));
    if (has(candidates, kManBit)) candidates |= replaceFirstEnding(line, kManEnding, kPersonEnding);
    if (has(candidates, kMenBit)) candidates |= replaceFirstEnding(line, kMenEnding, kPeopleEnding);
    const int rows = std::min<int>(table.count(), kModernPhraseCount);
    candidates = replacePhraseRows(line, kPhraseFilter, candidates, rows, [&table](int k) {
        const PhrasePair& row = table.row(k + 1);
        return PhraseRow{row.phrase.view(), row.replacement.view()};
    });
    // Most lines hold no '!', and the full stop matters only when the draw asks for it.
    bool stopMade = false;
    if (has(candidates, kExclamationBit)) {
        const int exclamation = findTextIn(kExclamation, line);
        if (exclamation != 0) {
            line.setChar(exclamation, '.');
            stopMade = true;
        }
    }
    // Drawn on every call, full stop or not, so that later draws stay where they belong.
    // The line is asked first: whether it holds a full stop is easier to foresee than
    // the draw.
    const unsigned r = random.randomBelow(100);
    if ((stopMade || has(candidates, kFullStopBit)) && r < 30) {
        const int stop = findTextIn(kFullStop, line);
        if (stop != 0) line.setChar(stop, '?');
    }
}

namespace {

// Bit i of the set says that character i + 1 of the text is a tab; 256 bits hold the
// characters of a piece.
struct TabSet {
    std::uint64_t words[4];
};

TabSet findTabs(const char* text, int length) {
    TabSet set{};
#if defined(__SSE2__)
    // Sixteen characters at a time; the bytes of the last block past the length are masked
    // off (the working line has room for them).
    const __m128i tab = _mm_set1_epi8('\t');
    int at = 0;
    for (;; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const auto bits = static_cast<std::uint64_t>(
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, tab))));
        if (length - at <= 16) {
            set.words[at / 64] |= (bits & ((std::uint64_t{1} << (length - at)) - 1)) << (at % 64);
            break;
        }
        set.words[at / 64] |= bits << (at % 64);
    }
#else
    for (int at = 0; at < length; ++at) {
        if (text[at] == '\t') set.words[at / 64] |= std::uint64_t{1} << (at % 64);
    }
#endif
    return set;
}

// A line longer than a piece, which the tab set cannot hold: one character at a time
// from the end, cut at the width.
void expandLongLineTabs(ModernLine& line) {
    const int length = line.length();
    int tabs = 0;
    for (int i = 1; i <= length; ++i) tabs += line[i] == '\t' ? 1 : 0;
    if (tabs == 0) return;
    const int expanded = length + tabs * (kTabBlanks - 1);
    int to = expanded;
    for (int from = length; from >= 1; --from) {
        const unsigned char c = line[from];
        for (int n = c == '\t' ? kTabBlanks : 1; n > 0; --n, --to) {
            if (to <= kModernLineWidth) line.setChar(to, c == '\t' ? ' ' : c);
        }
    }
    line.setLength(expanded);
}

}  // namespace

void expandTabs(ModernLine& line) {
    const int length = line.length();
    if (length > kLineWidth) {
        expandLongLineTabs(line);
        return;
    }
    char* const text = line.data();
    const TabSet set = findTabs(text, length);
    if ((set.words[0] | set.words[1] | set.words[2] | set.words[3]) == 0) return;
    // Few lines hold many tabs: one step per tab (the baseline has no popcount instruction).
    int tabs = 0;
    for (std::uint64_t bits : set.words) {
        for (; bits != 0; bits &= bits - 1) ++tabs;
    }
    const int expanded = length + tabs * (kTabBlanks - 1);
    // From the end backwards, a stretch between tabs at a time, so that every character
    // moves once; the tabs are taken from the set, the last first.
    int end = length;  // the stretch still to move ends here
    int to = expanded;
    for (int word = 3; word >= 0; --word) {
        for (std::uint64_t bits = set.words[word]; bits != 0;) {
            const int high = 63 - std::countl_zero(bits);
            bits &= ~(std::uint64_t{1} << high);
            const int tab = word * 64 + high;
            const int stretch = end - tab - 1;
            to -= stretch;
            std::memmove(text + to, text + tab + 1, static_cast<std::size_t>(stretch));
            to -= kTabBlanks;
            std::memset(text + to, ' ', kTabBlanks);
            end = tab;
        }
    }
    line.setLength(expanded);
}

void expandTabs(const Line& piece, ModernLine& line) {
    line = piece.view();
    expandTabs(line);
}

int leadingBlanks(const ModernLine& line, int atMost) {
    const int length = std::min(line.length(), atMost);
#if defined(__SSE2__)
    // Two blocks read at once (the working line has room for them); blanks past the
    // length are masked off.
    static_assert(kLeadingBlanksLimit <= 32);
    const char* const text = line.data();
    const __m128i blank = _mm_set1_epi8(' ');
    const auto low = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text)), blank)));
    const auto high = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16)), blank)));
    const std::uint64_t blanks =
        (std::uint64_t{high} << 16 | low) & ((std::uint64_t{1} << length) - 1);
    return std::countr_one(blanks);
#else
    int count = 0;
    while (count < length && line[count + 1] == ' ') ++count;
    return count;
#endif
}

void modernWordScan(ModernLine& line, const ModernWordTable& words, RandomSource& random,
                    bool previousLineBlank) {
    int wordStart = 1;
    int wordEnd = wordStart + 1;
    // The words come from masks of the line as it stands; a change forgets them.
    WordMask<kModernLineWidth> wordMask;
    while (wordStart <= line.length() && wordEnd <= line.length()) {
        const ScannedWord found = wordMask.next(line, wordStart);
        if (found.start > line.length()) break;
        wordStart = found.start;
        wordEnd = found.end;

        if (found.mayFollowSentenceEnd && modern_rules::startsSentence(line, wordStart)) {
            wordMask.forget();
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
            modern_rules::replaceWord(line, wordStart, wordEnd, isI, replacement,
                                      previousLineBlank);
            wordMask.forget();
            wordStart += replacement.length() - 1;
            wordStart = nextWordDelimiter(line, wordStart);
        }
        wordEnd = wordStart + 1;
    }
}

std::span<const std::string_view> modernFilteredTexts() { return kFilteredTexts; }

const PhrasePrefilter& modernPhraseFilter() { return kPhraseFilter; }

}  // namespace verbalix::detail
