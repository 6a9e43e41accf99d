// SPDX-License-Identifier: MIT
// How long a line can grow while it is translated: an upper bound computed at compile time
// from the tables, so that the working line can be made wide enough never to cut text.
//
// Phrase pass. Give every character of the line a weight: kPhraseWeight for a character
// of the input, and for the characters a row inserts, the weight phraseRowWeights()
// computes for that row. A replacement consumes the characters of one occurrence of the
// phrase; each of them is either an input character or one inserted by an earlier row
// (by the same row too, where its replacement can overlap its own phrase), so it weighs
// at least the least weight a character of that value can have. The row's weight is
// chosen so that the inserted characters weigh no more than the consumed ones. The total
// weight then never grows, and as long as every weight is at least 1 the line is never
// longer than its total weight: 255 * kPhraseWeight.
//
// Word scan. Every word gets at most one interjection and one replacement, whose growth
// includes the words of a multi-word replacement that are looked up again. Apart from a
// "Dearest Lord!  " (once per line) and the first word after a blank line, a word gets an
// interjection only after a "." two or three characters before it, so such a word holds
// its own characters, the character just before it and the ".". Any other word holds its
// characters and the one before it (the first word of a line maybe none). The growth per
// character held is thus bounded by the ratios below, plus the few exceptions.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "oldstyle/fixed_texts.h"
#include "oldstyle/phrase_table.h"
#include "oldstyle/word_list.h"
#include "text/characters.h"
#include "text/line_string.h"

namespace verbalix::detail::old_fashioned_growth {

inline constexpr double kPhraseWeight = 6.5;

constexpr bool holds(std::string_view text, char c) { return text.find(c) != text.npos; }

constexpr bool isWordByte(char c) { return isWordCharacter(static_cast<unsigned char>(c)); }

// The weight of the characters each phrase row inserts; a weight below 1 means that
// kPhraseWeight does not suffice.
constexpr std::array<double, kOldFashionedPhraseRows.size()> phraseRowWeights() {
    std::array<double, kOldFashionedPhraseRows.size()> weights{};
    for (std::size_t k = 0; k < kOldFashionedPhraseRows.size(); ++k) {
        const PhraseRow& row = kOldFashionedPhraseRows[k];
        const bool selfOverlap = phrase_table_checks::canOverlap(row.phrase, row.replacement);
        std::array<double, kOldFashionedPhraseWidth> least{};
        double total = 0;
        for (std::size_t t = 0; t < row.phrase.size(); ++t) {
            least[t] = kPhraseWeight;
            for (std::size_t j = 0; j < k; ++j) {
                if (holds(kOldFashionedPhraseRows[j].replacement, row.phrase[t])) {
                    least[t] = std::min(least[t], weights[j]);
                }
            }
            total += least[t];
        }
        // Weight the consumed characters carry when inserted ones weigh `w` each.
        auto budget = [&](double w) {
            double sum = 0;
            for (std::size_t t = 0; t < row.phrase.size(); ++t) {
                const bool own = selfOverlap && holds(row.replacement, row.phrase[t]);
                sum += own ? std::min(least[t], w) : least[t];
            }
            return sum;
        };
        const auto size = static_cast<double>(row.replacement.size());
        double low = 0;
        double high = total / size;
        if (high * size > budget(high)) {
            for (int step = 0; step < 60; ++step) {
                const double mid = (low + high) / 2;
                if (mid * size <= budget(mid)) {
                    low = mid;
                } else {
                    high = mid;
                }
            }
            high = low;
        }
        weights[k] = high;
    }
    return weights;
}

constexpr bool phraseWeightSuffices() {
    for (double w : phraseRowWeights()) {
        if (w < 1) return false;
    }
    return true;
}

constexpr std::string_view replacementOf(const WordRow& row, EthForm& storage) {
    if (!followsEthRule(row)) return row.replacement;
    storage = ethForm(row.key);
    return storage.view();
}

constexpr int findRow(std::string_view word) {
    for (std::size_t i = 0; i < kOldFashionedWordList.size(); ++i) {
        if (compareUpperCased(kOldFashionedWordList[i].key, word) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Start of the part of a replacement that the scan looks at again: after the run of word
// characters it begins with.
constexpr std::size_t rescanStart(std::string_view replacement) {
    std::size_t i = 0;
    while (i < replacement.size() && isWordByte(replacement[i])) {
        ++i;
    }
    return i;
}

constexpr bool rescansNothing(std::string_view replacement) {
    for (std::size_t i = rescanStart(replacement); i < replacement.size(); ++i) {
        if (isWordByte(replacement[i])) return false;
    }
    return true;
}

// Growth of the line when `row` replaces a word, with the words of the replacement that
// are looked up again; -1000 when those replacements would be scanned yet again.
constexpr int wordRowGrowth(const WordRow& row) {
    EthForm storage;
    const std::string_view replacement = replacementOf(row, storage);
    int growth = static_cast<int>(replacement.size()) - static_cast<int>(row.key.size());
    std::size_t i = rescanStart(replacement);
    while (i < replacement.size()) {
        while (i < replacement.size() && !isWordByte(replacement[i])) ++i;
        const std::size_t begin = i;
        while (i < replacement.size() && isWordByte(replacement[i])) ++i;
        if (begin == i) break;
        const std::string_view word = replacement.substr(begin, i - begin);
        const int found = findRow(word);
        if (found < 0) continue;
        EthForm inner;
        const std::string_view again = replacementOf(kOldFashionedWordList[found], inner);
        if (!rescansNothing(again)) return -1000;
        growth += std::max(0, static_cast<int>(again.size()) - static_cast<int>(word.size()));
    }
    return growth;
}

// The most a word of `length` characters can grow through its replacement.
constexpr int wordGrowth(std::size_t length) {
    int most = 0;
    for (const WordRow& row : kOldFashionedWordList) {
        if (row.key.size() == length) most = std::max(most, wordRowGrowth(row));
    }
    return most;
}

constexpr bool wordGrowthKnown() {
    for (const WordRow& row : kOldFashionedWordList) {
        if (wordRowGrowth(row) == -1000) return false;
    }
    return true;
}

// No inserted text puts a "." or "!" where it could start an interjection, and a word that
// is looked up again starts at least three characters into its replacement, so that the
// two characters before it are the replacement's own.
constexpr bool insertsNoInterjectionTrigger() {
    for (const WordRow& row : kOldFashionedWordList) {
        EthForm storage;
        const std::string_view replacement = replacementOf(row, storage);
        if (holds(replacement, '.') || holds(replacement, '!')) return false;
        const std::size_t start = rescanStart(replacement);
        if (!rescansNothing(replacement) && start < 2) return false;
    }
    return true;
}

constexpr int longestInterjection() {
    std::size_t most = 0;
    for (std::string_view text : kInterjections) most = std::max(most, text.size());
    return static_cast<int>(most);
}

constexpr int mostWordGrowth() {
    int most = 0;
    for (std::size_t w = 1; w <= kOldFashionedWordWidth; ++w) most = std::max(most, wordGrowth(w));
    return most;
}

// Growth per character held by a word, the larger of the two cases above.
constexpr double wordGrowthPerCharacter() {
    double most = 0;
    // Longer words are never found, and their ratios only fall with the length.
    for (std::size_t w = 1; w <= kOldFashionedWordWidth; ++w) {
        const double g = wordGrowth(w);
        const auto held = static_cast<double>(w);
        most = std::max(most, (longestInterjection() + g) / (held + 2));
        most = std::max(most, g / (held + 1));
    }
    return most;
}

// Characters a line of kLineWidth characters can reach at any moment of its translation.
constexpr int longestTranslatedLine() {
    const double afterPhrases = kLineWidth * kPhraseWeight;
    const double words =
        afterPhrases * wordGrowthPerCharacter() + mostWordGrowth() + 2.0 * longestInterjection();
    return static_cast<int>(afterPhrases + words) + 1;
}

static_assert(phraseWeightSuffices());
static_assert(wordGrowthKnown());
static_assert(insertsNoInterjectionTrigger());
static_assert(kThereforeWord.size() >= std::max(kErgo.size(), kThus.size()) &&
              kYouWord.size() >= kYe.size());

}  // namespace verbalix::detail::old_fashioned_growth
