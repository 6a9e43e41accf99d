// SPDX-License-Identifier: MIT
// The row loop of a phrase pass: every row of a phrase table, in table order, replaced
// wherever it occurs, with the prefilter telling which rows to search at all.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string_view>

#include "text/find_text_fast.h"
#include "text/line_replace.h"
#include "text/line_string.h"
#include "text/phrase_prefilter.h"
#include "text/phrase_row.h"

namespace verbalix::detail {

// Rows 0..rows-1 (rowAt(k) gives row k as a PhraseRow) in order, each until it no longer
// occurs; only rows whose bit is set in candidates are searched. Returns candidates with
// the bits of what the replacements may have made possible, rows and filtered texts past
// the rows alike. A row whose replacement holds its own phrase would never end.
template <int W, class RowAt>
PhrasePrefilter::Mask replacePhraseRows(LineString<W>& line, const PhrasePrefilter& filter,
                                        PhrasePrefilter::Mask candidates, int rows, RowAt rowAt) {
    const PhrasePrefilter::Mask rowBits = (PhrasePrefilter::Mask{1} << rows) - 1;
    // Visiting only the marked rows; a replacement may mark later rows, which the next
    // round then sees.
    for (int next = 0;;) {
        const PhrasePrefilter::Mask left =
            candidates & rowBits & (~PhrasePrefilter::Mask{0} << next);
        if (left == 0) break;
        const int k = std::countr_zero(left);
        next = k + 1;
        const PhraseRow row = rowAt(k);
        const int size = static_cast<int>(row.phrase.size());
        const int inserted = static_cast<int>(row.replacement.size());
        // Searching again from the start finds nothing before p - size + 1: the line
        // before p is as it was, and p was the leftmost occurrence.
        for (int p = findTextIn(row.phrase, line); p != 0;
             p = findTextIn(row.phrase, line, std::max(1, p - size + 1))) {
            replaceRange(line, p, size, row.replacement);
            candidates |= filter.rescanChange(line, p - 1, inserted);
        }
    }
    return candidates;
}

}  // namespace verbalix::detail
