// SPDX-License-Identifier: MIT
#include "oldstyle/word_list.h"

#include "oldstyle/word_list_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verbalix::detail {
namespace {

// Checks the word list from three sides: the rule that forms the -eth replacements, the table
// filled from the list, and the index that finds a row by its word. The index yields a row number
// with which the table is then read, so both must keep the same order. Rows count from 1, because
// 0 is the answer for a word that is no key.
struct EthCase {
    std::string_view key;
    std::string_view replacement;
};

// The rule works on the lower-cased key: "es" goes, else a final "s" goes, then "eth".
const EthCase kEthCases[] = {
    {"abides", "abideth"},
    {"BEARs", "beareth"},
    {"GOes", "goeth"},
    {"crys", "cryeth"},
    {"TOUCHes", "toucheth"},
    {"lies", "lieth"},
    {"approaches", "approacheth"},
    {"rises", "riseth"},
    {"STAYs", "stayeth"},
};

TEST(EthRule, MakesTheDocumentedForms) {
    for (const EthCase& c : kEthCases) {
        EXPECT_EQ(ethForm(c.key).view(), c.replacement) << c.key;
    }
}

class BuiltWordList : public ::testing::Test {
protected:
    BuiltWordList() : table(entries) {
        fillOldFashionedWordList(table);
        table.upperCaseKeys();
    }
    // Must stay declared before table, which is constructed from it: members are initialized in
    // the order of their declaration.
    std::vector<OldFashionedWordTable::Entry> entries{kOldFashionedWordCount};
    OldFashionedWordTable table;
};

// Any fault in the order or the upper-casing makes some row unreachable.
TEST_F(BuiltWordList, EveryKeyFindsItsOwnRow) {
    ASSERT_EQ(table.count(), kOldFashionedWordCount);
    for (int i = 1; i <= kOldFashionedWordCount; ++i) {
        EXPECT_EQ(kOldFashionedWordIndex.find(table.key(i).view()), i) << table.key(i).str();
    }
}

// Every row as the list has it, the -eth replacements made by the rule.
TEST_F(BuiltWordList, HoldsEveryRowOfTheList) {
    for (int i = 1; i <= kOldFashionedWordCount; ++i) {
        const WordRow& row = kOldFashionedWordList[i - 1];
        // The list keeps its keys as written, so they are upper-cased here before the comparison
        // with the table.
        EXPECT_EQ(table.key(i).view(), upperCaseText(row.key).view()) << i;
        const std::string replacement(followsEthRule(row) ? ethForm(row.key).view()
                                                          : row.replacement);
        EXPECT_EQ(table.replacement(i).view(), replacement) << i;
    }
}

struct LookupCase {
    std::string_view word;
    std::string_view replacement;
};

// Not every verb follows the -eth rule: it would make "flyeth" from FLYS and "commiteth" from
// COMMITS, while these rows carry replacements of their own.
const LookupCase kLookups[] = {
    {"ABIDES", "abideth"},
    {"AGAINST", "'gainst"},
    {"AND", "&"},
    {"TOUCHES", "toucheth"},
    {"LIES", "lieth"},
    {"LIERS", "hypocrites"},
    {"EVERYTHING", "All"},
    {"STRANGE", "strange and wonderful"},
    {"RUNS", "runneth"},
    {"YES", "YEA"},
    {"YOURSELF", "thyself"},
    {"G'DAY", "good day"},
    {"FLYS", "fliest"},
    {"COMMITS", "committeth"},
};

TEST_F(BuiltWordList, ReplacementsAreStoredAsWritten) {
    for (const LookupCase& c : kLookups) {
        const int i = kOldFashionedWordIndex.find(c.word);
        // Row 0 means not found and has no replacement to read, so the test ends here.
        ASSERT_NE(i, 0) << c.word;
        EXPECT_EQ(table.replacement(i).view(), c.replacement) << c.word;
    }
}

TEST_F(BuiltWordList, MissesWordsThatAreNoKeys) {
    const std::string longWord = "ABIDES" + std::string(30, 'S');
    // A key must match in full: "ABIDE" is only the beginning of one, and "HAS " has a blank too
    // many.
    for (std::string_view word : {"ABIDE", "ZZZ", "A", "", "HAS ", "THEE"}) {
        EXPECT_EQ(kOldFashionedWordIndex.find(word), 0) << word;
    }
    EXPECT_EQ(kOldFashionedWordIndex.find(longWord), 0);
}

}  // namespace
}  // namespace verbalix::detail
