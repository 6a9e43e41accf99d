// SPDX-License-Identifier: MIT
// The old-fashioned phrase table: fixed phrases rewritten anywhere in a line, in this order.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "text/phrase_row.h"

namespace verbalix::detail {

inline constexpr int kOldFashionedPhraseCount = 38;

// Case-sensitive, punctuation included; applied row by row before the words are scanned.
inline constexpr std::array<PhraseRow, kOldFashionedPhraseCount> kOldFashionedPhraseRows{{
    {"In this way", "thus"},
    {"in this way", "thus"},
    {"so that", "thus"},
    {"of it", "thereof"},
    {"ahead of time", "aforehand"},
    {"any way", "any wise"},
    {"No,", "Nay,"},
    {"\"No\"", "\"Nay\""},
    {"give up", "forsaketh"},
    {"in pain", "tormented"},
    {"it was", "'twas"},
    {"It was", "'Twas"},
    {"it is", "'tis"},
    {"It is", "'Tis"},
    {"three times", "thrice"},
    {"it were", "'twere"},
    {"you have", "thou hast"},
    {"have you", "hast thou"},
    {"those who", "them which"},
    {"from now on", "hereafter"},
    {"I think", "methinketh"},
    {"I thought", "methought"},
    {"From now on", "hereafter"},
    {"have often", "oft' have"},
    {"has often", "oft' has"},
    {"like to", "fain"},
    {"would like", "would fain"},
    {"what if", "how if"},
    {"look at", "behold"},
    {"Look at", "Behold"},
    {"What if", "How if"},
    {"my", "mine"},
    {"wrong.", "wrong!"},
    {"is doing", "doeth"},
    {"are doing", "doeth"},
    {"false.", "false!"},
    {"Dear", "My dearest"},
    {"you're", "you are"},
}};

// Both texts of a row fit the table's 20-character fields.
inline constexpr int kOldFashionedPhraseWidth = 20;

namespace phrase_table_checks {

constexpr bool fieldsFit() {
    for (const PhraseRow& row : kOldFashionedPhraseRows) {
        if (row.phrase.empty() || row.phrase.size() > kOldFashionedPhraseWidth) return false;
        if (row.replacement.size() > kOldFashionedPhraseWidth) return false;
    }
    return true;
}

// True when some placement of `phrase` overlapping `text` by at least one character agrees
// with it wherever both are defined: the surrounding characters could then complete an
// occurrence of the phrase that uses characters of the text.
constexpr bool canOverlap(std::string_view phrase, std::string_view text) {
    const int p = static_cast<int>(phrase.size());
    const int t = static_cast<int>(text.size());
    for (int shift = 1 - p; shift < t; ++shift) {
        bool agrees = true;
        for (int i = 0; i < p && agrees; ++i) {
            const int at = shift + i;
            if (at >= 0 && at < t &&
                phrase[static_cast<std::size_t>(i)] != text[static_cast<std::size_t>(at)]) {
                agrees = false;
            }
        }
        if (agrees) return true;
    }
    return false;
}

// A row's repeated replacement must end. It does when its replacement can never take part
// in a new occurrence of its phrase, or when the phrase holds a character that the
// replacement lacks: each repetition then uses up a character the row did not insert.
// ("so that" -> "thus" repeats on "so thato that", for one.)
constexpr bool rowsTerminate() {
    for (const PhraseRow& row : kOldFashionedPhraseRows) {
        bool lacksOne = false;
        for (char c : row.phrase) {
            lacksOne = lacksOne || row.replacement.find(c) == std::string_view::npos;
        }
        if (canOverlap(row.phrase, row.replacement) && !lacksOne) return false;
    }
    return true;
}

}  // namespace phrase_table_checks

static_assert(phrase_table_checks::fieldsFit());
static_assert(phrase_table_checks::rowsTerminate());

}  // namespace verbalix::detail
