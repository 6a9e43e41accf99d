// SPDX-License-Identifier: MIT
#include "modern/word_list.h"

#include <gtest/gtest.h>

#include <string>

#include "modern/word_list_index.h"
#include "modern_fixture.h"

namespace verbalix::detail {
namespace {

using test::LineTables;

// The repeated keys find the row that the sequence of midpoints hits first; every other
// key finds its own row, so the fill order is the one the search needs.
TEST(ModernWordList, EveryKeyFindsItsOwnRowExceptTheHiddenRepeats) {
    const LineTables tables;
    for (int row = 1; row <= kModernWordCount; ++row) {
        // Rows count from 1 while the array counts from 0, hence row - 1. The key is put in
        // capitals, the form the table holds.
        const std::string key(upperCaseText(kModernWordList[row - 1].key).view());
        int expected = row;
        // DEAF stands in rows 43 and 44 and MUTE in 167 and 168. The search meets 43 and 168
        // first, so the winner is not always the earlier row. Adding or removing a row can shift
        // these numbers and the midpoints.
        if (row == 44) expected = 43;    // DEAF
        if (row == 167) expected = 168;  // MUTE
        EXPECT_EQ(kModernWordIndex.find(key), expected) << key;
    }
}

TEST(ModernWordList, TableHoldsEveryRowOfTheList) {
    const LineTables tables;
    for (int row = 1; row <= kModernWordCount; ++row) {
        // Keys are stored in capitals, but replacements keep the case of the list.
        EXPECT_EQ(tables.words.key(row).view(), upperCaseText(kModernWordList[row - 1].key).view())
            << row;
        EXPECT_EQ(tables.words.replacement(row).view(), kModernWordList[row - 1].replacement)
            << row;
    }
}

TEST(ModernWordList, LookupsOfScannedWords) {
    struct Case {
        const char* word;
        // 0 when the word is not in the list.
        int row;
        const char* replacement;
    };
    const Case cases[] = {
        {"deaf", 43, "aurally inconvenienced"},
        {"Deaf", 43, "aurally inconvenienced"},
        {"DEAF", 43, "aurally inconvenienced"},
        {"mute", 168, "vocally challenged"},
        {"newpaper", 173, "processed tree carcass"},
        {"newspapers", 174, "processed tree carcasses"},
        {"newspaper", 0, ""},
        {"i", 110, "my humble self"},
        {"Mr", 164, "Pn"},
        {"mr", 164, "Pn"},
        {"Mrs", 165, "Pn"},
        {"MS", 166, "Pn"},
        {"terrible", 221, "O.K"},
        {"conservative", 38, "right wing extremist facist pig"},
        {"grammars", 0, ""},
    };
    const LineTables tables;
    for (const Case& c : cases) {
        // The index returns only a row number, so it must number rows as the table does.
        const int row = kModernWordIndex.find(c.word);
        EXPECT_EQ(row, c.row) << c.word;
        // Row 0 is no row of the table, so a miss reads no replacement.
        if (row != 0) {
            EXPECT_EQ(tables.words.replacement(row), c.replacement) << c.word;
        }
    }
}

}  // namespace
}  // namespace verbalix::detail
