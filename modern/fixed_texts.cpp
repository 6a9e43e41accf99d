// SPDX-License-Identifier: MIT
#include "modern/fixed_texts.h"

namespace verbalix::detail {
namespace {

// Runs at compile time in the checks below, so a text too wide for its list stops the build.
template <std::size_t N>
constexpr std::size_t longest(const std::array<std::string_view, N>& texts) {
    std::size_t result = 0;
    for (std::string_view text : texts) result = text.size() > result ? text.size() : result;
    return result;
}

// Nothing is cut when the lists are filled.
static_assert(longest(kHedgeSentences) <= kHedgeWidth);
static_assert(longest(kCaveatSentences) <= kCaveatWidth);
static_assert(longest(kClosingRemarks) <= kClosingRemarkWidth);

}  // namespace

// Expects an empty list, so that the first text becomes entry 1; storage under kCaveatCount
// entries would silently lose the last texts.
void fillCaveatSentences(CaveatList& list) {
    for (std::string_view text : kCaveatSentences) list.append(text);
}

// A second call on the same list would append after the first four remarks.
void fillClosingRemarks(ClosingRemarkList& list) {
    for (std::string_view text : kClosingRemarks) list.append(text);
}

}  // namespace verbalix::detail
