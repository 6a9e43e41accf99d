// SPDX-License-Identifier: MIT
// The changed words between one input line (or piece of a line) and its translation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "changes/change_span.h"
#include "changes/word_insertions.h"

namespace verbalix::detail {

class LineDiff {
public:
    // insertions: the style's texts before words; a change that begins with one is split
    // into that insertion and the rest.
    explicit LineDiff(std::span<const WordInsertion> insertions = {}) : insertions_(insertions) {}

    // Appends the changes that turn `input` into `output`, with offsets counted from
    // inputOffset and outputOffset, in output order. Words are compared by a word-level
    // diff; a word whose letters only changed case is a change of its own, so that an
    // interjection before a word that lost its capital is told apart from the word.
    // Every byte outside the changes is the same in both, in the same order.
    void find(std::string_view input, std::string_view output, std::size_t inputOffset,
              std::size_t outputOffset, std::vector<ChangeSpan>& changes);

    // What the diff compares: a word with the delimiters after it, a run of delimiters at
    // the start of the line, or a line end.
    struct Token {
        const char* data = nullptr;
        std::uint32_t length = 0;
        std::uint32_t key = 0;  // a hash of the bytes with 'A'..'Z' lowered
    };
    // Token indices [inputBegin, inputEnd) of the input gave way to [outputBegin,
    // outputEnd) of the output.
    struct Region {
        std::size_t inputBegin, inputEnd, outputBegin, outputEnd;
    };

private:
    std::span<const WordInsertion> insertions_;
    // Kept from line to line, so that a line costs no allocation of its own.
    std::vector<Token> input_;
    std::vector<Token> output_;
    std::vector<Region> regions_;
};

}  // namespace verbalix::detail
