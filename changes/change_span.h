// SPDX-License-Identifier: MIT
// A change: one span of a translation's output that differs from its input.
#pragma once

#include <cstddef>

namespace verbalix::detail {

enum class SpanKind {
    replaced,      // words of the input gave way to other text (a word, a phrase, a case)
    insertedWord,  // text put in within a line: an interjection, an opener, a hedge
    insertedLine,  // whole lines the translator added: a disclaimer, a caveat, a closing
};

// Byte offsets into the output and the input. inputLength is 0 for an insertion, which
// stands before the input byte at inputOffset.
struct ChangeSpan {
    std::size_t outputOffset = 0;
    std::size_t outputLength = 0;
    std::size_t inputOffset = 0;
    std::size_t inputLength = 0;
    SpanKind kind = SpanKind::replaced;

    friend bool operator==(const ChangeSpan&, const ChangeSpan&) = default;
};

}  // namespace verbalix::detail
