// SPDX-License-Identifier: MIT
// findTextIn: findText for a text that lies in a larger buffer, sixteen positions at a
// time. Where the first and the last character of the pattern both match is found for
// sixteen positions at once; only those positions are compared in full. Same result as
// findText on the text alone.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "text/line_string.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace verbalix::detail {

namespace find_text_detail {

inline bool sameBytes(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace find_text_detail

// The 1-based position of the leftmost occurrence of sub in text[from - 1, size), counted
// from the start of text, or 0; what findText(sub, text) gives when from is 1. text holds
// capacity readable bytes, of which the first size are the text.
inline int findTextIn(std::string_view sub, const char* text, int size, int capacity,
                      int from = 1) {
    const int m = static_cast<int>(sub.size());
    if (m == 0 || size == 0) return 0;
    int at = from - 1;
    const int lastStart = size - m;  // 0-based, the last place an occurrence can begin
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(sub[0]);
    const __m128i last = _mm_set1_epi8(sub[static_cast<std::size_t>(m - 1)]);
    for (; at <= lastStart && at + m - 1 + 16 <= capacity; at += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + m - 1));
        auto hits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        // Positions past the last possible start are dropped (without a branch).
        const int room = std::min(lastStart - at + 1, 16);
        hits &= 0xFFFFu >> (16 - room);
        while (hits != 0) {
            const int q = at + std::countr_zero(hits);
            if (find_text_detail::sameBytes(text + q + 1, sub.data() + 1,
                                            static_cast<std::size_t>(m > 2 ? m - 2 : 0))) {
                return q + 1;
            }
            hits &= hits - 1;
        }
    }
#endif
    for (; at <= lastStart; ++at) {
        if (find_text_detail::sameBytes(text + at, sub.data(), static_cast<std::size_t>(m))) {
            return at + 1;
        }
    }
    return 0;
}

// The same on a LineString, whose whole buffer can be read.
template <int W>
int findTextIn(std::string_view sub, const LineString<W>& s, int from = 1) {
    return findTextIn(sub, s.data(), s.length(), W, from);
}

}  // namespace verbalix::detail
