// SPDX-License-Identifier: MIT
// Finding where words begin and end, sixteen characters at a time.
//
// A scan that tests one character per step takes a branch per character and mispredicts
// at nearly every word end. These take the word-character test of sixteen characters at
// once (a bit per character) and count zeros to the first change. The result is the same
// as the plain loop over kWordCharacters.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "text/character_table.h"
#include "text/line_string.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verbalix::detail {

namespace word_runs_detail {

inline constexpr int kBlock = 16;

#if defined(__SSE2__)
// Bit i set when character i of the block is a word character: an apostrophe, or a letter,
// which OR 0x20 maps onto 'a'..'z' and no other value.
inline unsigned wordBits(__m128i v) {
    const __m128i lower = _mm_or_si128(v, _mm_set1_epi8(0x20));
    // 'a'..'z' moved to -128..-103 as signed bytes, so one signed compare tests the range.
    const __m128i moved = _mm_add_epi8(lower, _mm_set1_epi8(static_cast<char>(128 - 'a')));
    const __m128i letter = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + 26)));
    const __m128i apostrophe = _mm_cmpeq_epi8(v, _mm_set1_epi8('\''));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(letter, apostrophe)));
}

inline unsigned wordBits(const char* block) {
    return wordBits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block)));
}
#else
inline unsigned wordBits(const char* block) {
    unsigned bits = 0;
    for (int i = 0; i < kBlock; ++i) {
        bits |= static_cast<unsigned>(
                    kWordCharacterTable.contains(static_cast<unsigned char>(block[i])))
                << i;
    }
    return bits;
}
#endif

// The first index in [from, size) whose character is (wanted) or is not (!wanted) a word
// character, or size. The blocks read may reach past size, never past capacity.
inline int findRun(const char* text, int from, int size, int capacity, bool wanted) {
    const unsigned flip = wanted ? 0u : 0xFFFFu;
    int at = from;
    for (; at < size && at + kBlock <= capacity; at += kBlock) {
        const unsigned hits = (wordBits(text + at) ^ flip) & 0xFFFFu;
        if (hits != 0) {
            const int found = at + std::countr_zero(hits);
            return found < size ? found : size;
        }
    }
    for (; at < size; ++at) {
        if (kWordCharacterTable.contains(static_cast<unsigned char>(text[at])) == wanted) return at;
    }
    return size;
}

}  // namespace word_runs_detail

// 0-based: the first index at or after from that holds a word character, or size.
// text must hold capacity readable bytes (a line's whole buffer), size of them its text.
inline int findWordCharacter(const char* text, int from, int size, int capacity) {
    return word_runs_detail::findRun(text, from, size, capacity, true);
}

// 0-based: the first index at or after from that holds no word character, or size.
inline int findWordDelimiter(const char* text, int from, int size, int capacity) {
    return word_runs_detail::findRun(text, from, size, capacity, false);
}

// A word found in a text: [start, end), 0-based or 1-based as its function says.
struct WordSpan {
    int start;
    int end;
};

// 0-based: the first word at or after from. start is findWordCharacter(text, from, size,
// capacity), end is findWordDelimiter(text, start, size, capacity); both are size when
// there is no word. The block that holds the start is tested once for both: the word's
// run of ones in it, counted from the start, ends at its end unless it reaches the block's
// end, where the delimiter search goes on in the next block.
inline WordSpan findWord(const char* text, int from, int size, int capacity) {
    using word_runs_detail::kBlock;
    int at = from;
    for (; at < size && at + kBlock <= capacity; at += kBlock) {
        const unsigned bits = word_runs_detail::wordBits(text + at);
        if (bits == 0) continue;
        const int start = at + std::countr_zero(bits);
        if (start >= size) return {size, size};
        const int shift = start - at;
        const unsigned delimiters = ~(bits >> shift) & (0xFFFFu >> shift);
        if (delimiters == 0) return {start, findWordDelimiter(text, at + kBlock, size, capacity)};
        const int end = start + std::countr_zero(delimiters);
        return {start, end < size ? end : size};
    }
    const int start = findWordCharacter(text, at, size, capacity);
    return {start, findWordDelimiter(text, start, size, capacity)};
}

// A word found by findWordAfterCursor: [start, end) as findWord gives them, and whether a
// sentence end (a full stop or an exclamation mark) may stand two or three places before
// start. False only where neither place holds one, so that a scan may skip the sentence
// tests for that word; true also where the search could not tell.
struct ScannedWord {
    int start;
    int end;
    bool mayFollowSentenceEnd;
};

namespace word_runs_detail {

#if defined(__SSE2__)
// findWordAfterCursor on the block at base, where the search starts back (0..3) places
// further on; the block must lie within capacity.
[[gnu::always_inline]] inline ScannedWord scannedWordInBlock(const char* text, int base, int back,
                                                             int size, int capacity) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + base));
    // The characters before the search's start belong to no word that it may find.
    const unsigned bits = wordBits(v) & (0xFFFFu << back);
    if (bits == 0) {
        const WordSpan found = findWord(text, base + kBlock, size, capacity);
        return {found.start, found.end, true};
    }
    const int shift = std::countr_zero(bits);
    const int start = base + shift;
    if (start >= size) return {size, size, false};
    // Bit k + 3 for character base + k: bits shift and shift + 1 are the characters three
    // and two places before the start, clear where those lie before the text.
    const unsigned ends =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_cmpeq_epi8(v, _mm_set1_epi8('.')), _mm_cmpeq_epi8(v, _mm_set1_epi8('!')))))
        << 3;
    const bool mayFollow = ((ends >> shift) & 3u) != 0;
    const unsigned delimiters = ~(bits >> shift) & (0xFFFFu >> shift);
    if (delimiters == 0) {
        return {start, findWordDelimiter(text, base + kBlock, size, capacity), mayFollow};
    }
    const int end = start + std::countr_zero(delimiters);
    return {start, end < size ? end : size, mayFollow};
}
#endif

}  // namespace word_runs_detail

// findWord(text, from, size, capacity), and the test for a sentence end before the word
// taken from the same sixteen characters: they begin three places before from (or at the
// text's start), so that the places before the word's start are in them.
// Inlined, as the scans' other steps are: a call per word costs more than the test saves.
[[gnu::always_inline]] inline ScannedWord findWordAfterCursor(const char* text, int from, int size,
                                                              int capacity) {
    using word_runs_detail::kBlock;
#if defined(__SSE2__)
    // 3 <= from and from - 3 + kBlock <= capacity, in one unsigned comparison once the
    // capacity (a constant in the scans) is known to hold a block.
    if (capacity >= kBlock &&
        static_cast<unsigned>(from - 3) <= static_cast<unsigned>(capacity - kBlock)) {
        return word_runs_detail::scannedWordInBlock(text, from - 3, 3, size, capacity);
    }
    // A line's first word.
    if (from >= 0 && from < 3 && kBlock <= capacity) {
        return word_runs_detail::scannedWordInBlock(text, 0, from, size, capacity);
    }
#endif
    const WordSpan found = findWord(text, from, size, capacity);
    return {found.start, found.end, true};
}

// The word cursor of the word scans, 1-based on a line: the first position at or after
// from that holds a word character; length + 1 when there is none.
template <int W>
int nextWordCharacter(const LineString<W>& line, int from) {
    return 1 + findWordCharacter(line.data(), from - 1, line.length(), W);
}

// The first position at or after from that holds no word character, or length + 1.
template <int W>
int nextWordDelimiter(const LineString<W>& line, int from) {
    return 1 + findWordDelimiter(line.data(), from - 1, line.length(), W);
}

// Both at once, 1-based: start = nextWordCharacter(line, from), end =
// nextWordDelimiter(line, start + 1); both length + 1 when there is no word.
template <int W>
WordSpan nextWord(const LineString<W>& line, int from) {
    const WordSpan found = findWord(line.data(), from - 1, line.length(), W);
    return {found.start + 1, found.end + 1};
}

// nextWord(line, from), with findWordAfterCursor's test for a sentence end before it.
template <int W>
[[gnu::always_inline]] inline ScannedWord nextScannedWord(const LineString<W>& line, int from) {
    const ScannedWord found = findWordAfterCursor(line.data(), from - 1, line.length(), W);
    return {found.start + 1, found.end + 1, found.mayFollowSentenceEnd};
}

// The words of a line, found from masks of 64 positions: one bit per character for "word
// character", and one for "a full stop or an exclamation mark three or two places
// before". Once a mask is made, each next word comes from counting zeros in it, so finding
// a word does not wait for the load of the characters behind the word before it. next()
// gives what nextScannedWord() gives for a word it finds (the same start and end, and
// whether a sentence end stands two or three places before it, told exactly but where the
// mask cannot: "may"); past the last word, a start past the length. The masks hold for the
// line as it stands: after any change to the line, forget() them.
template <int W>
class WordMask {
public:
    ScannedWord next(const LineString<W>& line, int from) {
        const int size = line.length();
        int at = from - 1;
        for (;;) {
            if (at >= size) return {size + 1, size + 1, false};
            // Outside the mask (also when there is none: base_ lies far before any line).
            if (static_cast<unsigned>(at - base_) >= 64u) {
                if (at + 64 > W) {
                    forget();
                    return nextScannedWord(line, at + 1);
                }
                fill(line, at);
            }
            const int shift = at - base_;
            const std::uint64_t starts = words_ & (~std::uint64_t{0} << shift);
            if (starts == 0) {
                at = base_ + 64;
                continue;
            }
            const int k = std::countr_zero(starts);
            const int start = base_ + k;
            const std::uint64_t delimiters = ~words_ & (~std::uint64_t{0} << k);
            // A word whose run reaches the mask's end goes on in the line.
            const int end = delimiters != 0 ? base_ + std::countr_zero(delimiters)
                                            : findWordDelimiter(line.data(), base_ + 64, size, W);
            return {start + 1, end + 1, ((mayFollow_ >> k) & 1) != 0};
        }
    }

    void forget() { base_ = kNone; }

private:
    static constexpr int kNone = -(1 << 30);

    // The masks for the 64 positions from `at` (0-based), which lies before the line's end;
    // the line holds W >= at + 64.
    void fill(const LineString<W>& line, int at) {
        const char* text = line.data();
        base_ = at;
        words_ = bitsOf(text + at, [](const char* b) { return word_runs_detail::wordBits(b); });
        // The bits past the length cleared without a branch: where the line ends within
        // the mask is different from line to line. The caller's at < size keeps the
        // shift within 0..63.
        const int left = std::min(line.length() - at, 64);
        words_ &= ~std::uint64_t{0} >> (64 - left);
        // Bit k of ends: the character at at + k - 3 is a sentence end; none stands before
        // the text, so near its start the bits are read from there and moved up.
        const int from = std::max(at - 3, 0);
        const std::uint64_t ends = bitsOf(text + from, sentenceEndBits) << (from - (at - 3));
        // Bit k: one stands three or two places before at + k. For k = 63 the place two
        // before is not among the characters read, so the answer is "may".
        mayFollow_ = ends | ends >> 1 | std::uint64_t{1} << 63;
    }

    template <class Bits>
    static std::uint64_t bitsOf(const char* from, Bits bits) {
        return static_cast<std::uint64_t>(bits(from)) |
               static_cast<std::uint64_t>(bits(from + 16)) << 16 |
               static_cast<std::uint64_t>(bits(from + 32)) << 32 |
               static_cast<std::uint64_t>(bits(from + 48)) << 48;
    }

    static unsigned sentenceEndBits(const char* block) {
#if defined(__SSE2__)
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
            _mm_cmpeq_epi8(v, _mm_set1_epi8('.')), _mm_cmpeq_epi8(v, _mm_set1_epi8('!')))));
#else
        unsigned bits = 0;
        for (int i = 0; i < word_runs_detail::kBlock; ++i) {
            bits |= static_cast<unsigned>(block[i] == '.' || block[i] == '!') << i;
        }
        return bits;
#endif
    }

    int base_ = kNone;
    std::uint64_t words_ = 0;
    std::uint64_t mayFollow_ = 0;
};

}  // namespace verbalix::detail
