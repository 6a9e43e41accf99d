// SPDX-License-Identifier: MIT
// The line that the modern translator rewrites, and why it is as wide as it is.
//
// Openers, hedges, tab expansion and long euphemisms make a line grow; the line is wide
// enough that none of them ever pushes text off its end. Every other field keeps its
// width. The width follows from a worst-case bound over the tables:
//
// 1. Input: at most kLineWidth (255) characters, each counting as one unit of "cost".
// 2. Tabs: each becomes kTabBlanks blanks, so a blank from a tab costs 1/8. These blanks
//    never take part in a phrase (every phrase has single inner blanks between non-blanks
//    and a blank from a tab always has another one beside it) nor in a word.
// 3. Phrase pass: a replacement of r characters spreads the cost of the characters it
//    consumes over its r characters. Every occurrence of a phrase holds at least c input
//    characters that no earlier replacement produced (c follows from how the replacements
//    can overlap later phrases, proven in the modern tests), so no character costs less
//    than kPhraseCostFloor, the least c / r over the rows (3 / 28, "dead people").
//    The total cost stays at most 255, so the line holds at most 255 / floor characters.
// 4. Word scan: each word of k letters plus the delimiter after it gains at most the
//    longest opener or hedge (with its two blanks) and the longest growth of a key of
//    k letters into its replacement.
//
// modern_translator.cpp computes this bound from the tables and static_asserts that
// kModernLineWidth covers it.
#pragma once

#include "text/line_string.h"

namespace verbalix {

inline constexpr int kTabBlanks = 8;

struct CostFloor {
    int numerator;
    int denominator;
};
inline constexpr CostFloor kPhraseCostFloor{3, 28};

inline constexpr int kModernLineWidth = 43008;

using ModernLine = LineString<kModernLineWidth>;

}  // namespace verbalix
