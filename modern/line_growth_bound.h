// SPDX-License-Identifier: MIT
// How long a modern line can grow while it is translated: an upper bound computed at
// compile time from the tables, so that the working line can be made wide enough never
// to cut text.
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
#pragma once

#include <algorithm>
#include <string_view>

#include "modern/fixed_texts.h"
#include "modern/modern_line.h"
#include "modern/phrase_table.h"
#include "modern/word_list.h"
#include "text/line_string.h"

namespace verbalix::detail::modern_growth {

struct CostFloor {
    int numerator;
    int denominator;
};
inline constexpr CostFloor kPhraseCostFloor{3, 28};

// A blank from a tab never joins a phrase: phrases hold single blanks between non-blanks.
constexpr bool phrasesHaveOnlyInnerSingleBlanks() {
    for (const PhraseRow& row : kModernPhraseRows) {
        const std::string_view p = row.phrase;
        if (p.empty() || p.front() == ' ' || p.back() == ' ') return false;
        if (p.find("  ") != std::string_view::npos) return false;
    }
    return true;
}
static_assert(phrasesHaveOnlyInnerSingleBlanks());

// Characters the phrase pass can leave from 255 input characters: the total cost is at
// most 255 and no character costs less than the least of 1/8 (tab blanks), 3/6 (the
// man/men endings) and kPhraseCostFloor.
constexpr int phrasePassBound() {
    CostFloor floor = kPhraseCostFloor;
    if (floor.numerator * kTabBlanks > floor.denominator) floor = {1, kTabBlanks};
    return kLineWidth * floor.denominator / floor.numerator;
}

constexpr int longestInsertion() {
    int longest = 0;
    for (std::string_view opener : kSentenceOpeners) {
        longest = std::max(longest, static_cast<int>(opener.size()));
    }
    for (std::string_view hedge : kHedgeSentences) {
        longest = std::max(longest, static_cast<int>(hedge.size() + kHedgeGap.size()));
    }
    return longest;
}

// The most a word of k letters can grow when it is replaced.
constexpr int longestGrowth(int k) {
    int growth = 0;
    for (const WordRow& row : kModernWordList) {
        if (static_cast<int>(row.key.size()) != k) continue;
        growth = std::max(growth, static_cast<int>(row.replacement.size()) - k);
    }
    return growth;
}

// A word of k letters and the delimiter after it gain at most insertion + growth(k);
// the words and their delimiters take at most the whole line plus one.
constexpr int modernLineBound() {
    const int before = phrasePassBound();
    int gainNumerator = 0;
    int gainDenominator = 1;
    for (int k = 1; k <= kModernWordWidth; ++k) {
        const int gain = longestInsertion() + longestGrowth(k);
        if (gain * gainDenominator > gainNumerator * (k + 1)) {
            gainNumerator = gain;
            gainDenominator = k + 1;
        }
    }
    const int gained = ((before + 1) * gainNumerator + gainDenominator - 1) / gainDenominator;
    return before + gained;
}

}  // namespace verbalix::detail::modern_growth
