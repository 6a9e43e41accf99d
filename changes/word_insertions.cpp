// SPDX-License-Identifier: MIT
#include "changes/word_insertions.h"

#include <array>

#include "modern/fixed_texts.h"
#include "oldstyle/fixed_texts.h"

namespace verbalix::detail {
namespace {

// Builds at compile time one table per style, pairing each fixed text with its gap, and hands them
// out as spans that stay valid for the whole program.
constexpr auto kOldFashionedInsertions = [] {
    std::array<WordInsertion, kInterjections.size()> insertions{};
    for (std::size_t k = 0; k < kInterjections.size(); ++k) insertions[k] = {kInterjections[k], {}};
    return insertions;
}();

constexpr auto kModernInsertions = [] {
    std::array<WordInsertion, kSentenceOpeners.size() + kHedgeSentences.size()> insertions{};
    // Runs on through both loops, so hedges follow the openers; a write past the summed size would
    // not compile.
    std::size_t at = 0;
    for (std::string_view opener : kSentenceOpeners) insertions[at++] = {opener, {}};
    // Unlike openers, hedges carry a gap.
    for (std::string_view hedge : kHedgeSentences) insertions[at++] = {hedge, kHedgeGap};
    return insertions;
}();

}  // namespace

std::span<const WordInsertion> oldFashionedWordInsertions() { return kOldFashionedInsertions; }
std::span<const WordInsertion> modernWordInsertions() { return kModernInsertions; }

}  // namespace verbalix::detail
