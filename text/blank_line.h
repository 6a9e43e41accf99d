// SPDX-License-Identifier: MIT
// isBlankLineIn: isBlankLine for a working line, sixteen characters at a time.
#pragma once

#include "text/characters.h"
#include "text/line_string.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verbalix::detail {

namespace blank_line_detail {
constexpr bool blanksAreBlankAndTab() {
    for (int c = 0; c < 256; ++c) {
        const bool blank = c == ' ' || c == '\t';
        if (kBlankCharacters.contains(static_cast<unsigned char>(c)) != blank) return false;
    }
    return true;
}
static_assert(blanksAreBlankAndTab(), "the block test below knows only blanks and tabs");
}  // namespace blank_line_detail

// isBlankLine(line.view()). Most lines have a character other than a blank among their
// first sixteen, and an indent of blanks is tested a block at a time instead of a branch
// per character. Reads the line's buffer in whole blocks, up to 15 bytes past its length
// but never past its width.
template <int W>
bool isBlankLineIn(const LineString<W>& line) {
#if defined(__SSE2__)
    const int length = line.length();
    const char* const text = line.data();
    const __m128i blank = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    for (int at = 0; at < length; at += 16) {
        if (W - at < 16) return isBlankLine(line.view().substr(static_cast<std::size_t>(at)));
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        auto blanks = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, blank), _mm_cmpeq_epi8(block, tab))));
        // The bytes past the length count as blanks.
        if (length - at < 16) blanks |= 0xFFFFu << (length - at);
        if ((blanks & 0xFFFFu) != 0xFFFFu) return false;
    }
    return true;
#else
    return isBlankLine(line.view());
#endif
}

}  // namespace verbalix::detail
