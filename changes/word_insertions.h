// SPDX-License-Identifier: MIT
// The texts a style puts in front of a word (interjections, openers, hedges), as they
// stand in its output: a change that begins with one of them begins with an insertion,
// however the diff paired the words after it.
#pragma once

#include <span>
#include <string_view>

namespace verbalix::detail {

struct WordInsertion {
    std::string_view text;
    std::string_view gap;  // what follows the text in the output, before the word
};

std::span<const WordInsertion> oldFashionedWordInsertions();
std::span<const WordInsertion> modernWordInsertions();

}  // namespace verbalix::detail
