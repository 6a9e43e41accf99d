// SPDX-License-Identifier: MIT
#include "text/word_index.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "fast_paths/reference_word_lookup.h"
#include "modern/word_list.h"
#include "modern/word_list_index.h"
#include "oldstyle/word_list.h"
#include "oldstyle/word_list_index.h"
#include "text/characters.h"
#include "text/word_table.h"

namespace verbalix {
namespace {

// Small lists whose binary-search results follow by hand from the midpoints.
struct SmallListCase {
    std::array<std::string_view, 4> keys;
    std::string_view word;
    int expected;
};

const SmallListCase kSmallListCases[] = {
    // Sorted: B D F H; midpoints 2, then 3 or 1, then step 3 compares once more.
    {{"B", "D", "F", "H"}, "d", 2},
    {{"B", "D", "F", "H"}, "H", 4},
    {{"B", "D", "F", "H"}, "G", 0},
    {{"B", "D", "F", "H"}, "BB", 0},
    // A repeated key: the first midpoint (2) already hits it.
    {{"B", "D", "D", "F"}, "D", 2},
    // A repeat the midpoints reach second: mid 2 (B) < D, lo 3, mid 3 (D): row 3, not 4.
    {{"A", "B", "D", "D"}, "d", 3},
    // Unsorted: C stands at row 1 but mid 2 (A) sends the search right, so it is missed.
    {{"C", "A", "B", "E"}, "C", 0},
    {{"C", "A", "B", "E"}, "a", 2},
    {{"C", "A", "B", "E"}, "B", 3},
    // Case is ignored on both sides; an apostrophe is a byte like any other.
    {{"b", "d'", "f", "h"}, "D'", 2},
    {{"b", "d'", "f", "h"}, "d", 0},
};

TEST(WordIndex, GivesTheRowOfTheBinarySearchOnSmallLists) {
    for (const SmallListCase& c : kSmallListCases) {
        const WordIndex<4, 4, 8> index(c.keys);
        ASSERT_TRUE(index.built());
        EXPECT_EQ(index.find(c.word), c.expected)
            << c.keys[0] << c.keys[1] << c.keys[2] << c.keys[3] << " / " << c.word;
        // And the table itself agrees, which is what the index stands in for.
        std::array<WordTable<4, 4>::Entry, 4> storage{};
        WordTable<4, 4> table(storage);
        for (std::string_view key : c.keys) table.addPair(key, "r");
        table.upperCaseKeys();
        EXPECT_EQ(reference::lookup(table, upperCaseText(c.word).view(), 4), c.expected) << c.word;
    }
}

TEST(WordIndex, EmptyAndOverlongWordsFindNothing) {
    const WordIndex<4, 4, 8> index(std::array<std::string_view, 4>{"B", "D", "F", "H"});
    EXPECT_EQ(index.find(""), 0);
    EXPECT_EQ(index.find("HHHHH"), 0);
    EXPECT_FALSE((WordIndex<2, 2, 4>(std::array<std::string_view, 2>{"AB", "ABC"}).built()));
}

// Words to try on a whole list: every key in three spellings and its near misses.
std::vector<std::string> wordsAround(std::string_view key) {
    std::string lower(key);
    std::string upper(key);
    for (char& c : lower) c = static_cast<char>(lowerCaseLetter(static_cast<unsigned char>(c)));
    for (char& c : upper) c = static_cast<char>(upperCaseLetter(static_cast<unsigned char>(c)));
    std::vector<std::string> words{std::string(key), lower, upper};
    words.push_back(lower + "s");
    words.push_back(lower.substr(0, lower.size() - 1));
    words.push_back(std::string("'").append(lower));
    words.push_back(std::string(1, static_cast<char>(lower[0] ^ 1)).append(lower, 1));
    words.push_back(lower + "\xe9");
    words.push_back(lower + std::string(30, 'x'));
    return words;
}

template <class Table, class Index, class Rows>
void expectIndexAgreesWithSearch(const Table& table, const Index& index, const Rows& rows) {
    std::vector<std::string> words{"", "I", "i", "'", std::string(31, 'a'), std::string(255, 'Z')};
    for (const auto& row : rows) {
        for (std::string& word : wordsAround(row.key)) words.push_back(word);
    }
    for (const std::string& word : words) {
        const int searched = reference::lookup(table, upperCaseText(word).view(), table.capacity());
        EXPECT_EQ(index.find(word), searched) << word;
        // As the scan finds it: word characters only, the line going on behind the word.
        bool scannable = !word.empty();
        for (char c : word) scannable = scannable && isWordCharacter(static_cast<unsigned char>(c));
        if (!scannable) continue;
        const std::string line = word + "-xxxxxxxxxxxxxxxxxx";
        EXPECT_EQ(index.findScanned(line.data(), static_cast<int>(word.size())), searched) << word;
    }
}

TEST(WordIndex, OldFashionedListAnswersAsItsBinarySearch) {
    std::vector<OldFashionedWordTable::Entry> storage(kOldFashionedWordCount);
    OldFashionedWordTable table(storage);
    fillOldFashionedWordList(table);
    table.upperCaseKeys();
    expectIndexAgreesWithSearch(table, kOldFashionedWordIndex, kOldFashionedWordList);
    EXPECT_EQ(kOldFashionedWordIndex.find("Strange"), 197);
}

TEST(WordIndex, ModernListAnswersAsItsBinarySearch) {
    std::vector<ModernWordTable::Entry> storage(kModernWordCount);
    ModernWordTable table(storage);
    fillModernWordList(table);
    table.upperCaseKeys();
    expectIndexAgreesWithSearch(table, kModernWordIndex, kModernWordList);
    // The repeated keys: rows 44 and 167 are never found.
    EXPECT_EQ(kModernWordIndex.find("DEAF"), 43);
    EXPECT_EQ(kModernWordIndex.find("deaf"), 43);
    EXPECT_EQ(kModernWordIndex.find("Mute"), 168);
    EXPECT_EQ(kModernWordIndex.find("newspaper"), 0);
}

}  // namespace
}  // namespace verbalix
