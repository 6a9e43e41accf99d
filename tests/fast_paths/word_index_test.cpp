// SPDX-License-Identifier: MIT
#include "text/word_index.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "fast_paths/reference_word_lookup.h"
#include "modern/word_list.h"
#include "modern/word_list_index.h"
#include "oldstyle/fixed_texts.h"
#include "oldstyle/word_list.h"
#include "oldstyle/word_list_index.h"
#include "text/characters.h"
#include "text/word_table.h"

namespace verbalix::detail {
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
    const WordIndex<4, 4, 8> index(std::array<std::string_view, 4>{"B", "D", "F", "HHHH"});
    EXPECT_EQ(index.find(""), 0);
    EXPECT_EQ(index.find("HHHHH"), 0);
    EXPECT_FALSE((WordIndex<2, 2, 4>(std::array<std::string_view, 2>{"AB", "ABC"}).built()));
    // Scanned: a word that begins with the longest key but goes on is no key, however
    // long it is; a negative length is no word.
    const std::string line = "hhhhhhhhhhhhhhhhhhhhhhhh";
    EXPECT_EQ(index.findScanned(line.data(), 4), 4);
    for (int length : {0, 5, 8, 9, 16, 17, -1}) {
        EXPECT_EQ(index.findScanned(line.data(), length), 0) << length;
    }
}

TEST(WordIndex, ScannedWordsAreComparedAsUpperCaseOnlyWhereThatIsExact) {
    // A key ending in a blank would be taken for the word before the blank: the bytes
    // after a scanned word are compared as folded blanks.
    EXPECT_FALSE((WordIndex<2, 4, 4>(std::array<std::string_view, 2>{"AB ", "C"}).foldsExactly()));
    // A blank inside a key is harmless (no scanned word holds one), and so is a hyphen.
    EXPECT_TRUE((WordIndex<2, 4, 4>(std::array<std::string_view, 2>{"A B", "C-D"}).foldsExactly()));
    // A control character that folds onto the apostrophe would be taken for it.
    EXPECT_FALSE(
        (WordIndex<2, 4, 4>(std::array<std::string_view, 2>{"A\x07", "C"}).foldsExactly()));
}

// Marked words come back with their mark, keys or not; a mark changes no row.
TEST(WordIndex, MarkedWordsAreFoundWithTheirMarks) {
    struct Case {
        std::string_view word;
        int row;
        int mark;
    };
    // D is a key twice: its row is the one the search gives (2), mark or not.
    const WordIndex<4, 4, 16, 3> index(std::array<std::string_view, 4>{"B", "D", "D", "H"},
                                       std::array<std::string_view, 3>{"d", "xy", "H"});
    ASSERT_TRUE(index.built());
    const Case cases[] = {{"D", 2, 1}, {"d", 2, 1}, {"XY", 0, 2},  {"h", 4, 3},
                          {"B", 1, 0}, {"X", 0, 0}, {"XYZ", 0, 0}, {"", 0, 0}};
    for (const Case& c : cases) {
        const WordFound found = index.lookUp(c.word);
        EXPECT_EQ(found.row(), c.row) << c.word;
        EXPECT_EQ(found.mark(), c.mark) << c.word;
        EXPECT_EQ(found.any(), c.row != 0 || c.mark != 0) << c.word;
        const std::string line = std::string(c.word) + "-xxxxxxxxxxxxxxxx";
        EXPECT_TRUE(index.lookUpScanned(line.data(), static_cast<int>(c.word.size())) == found)
            << c.word;
    }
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

// The mark a word should have: its number among the marked words, compared upper-cased.
template <std::size_t M>
int markAmong(const std::array<std::string_view, M>& marked, const std::string& word) {
    for (std::size_t m = 0; m < M; ++m) {
        if (upperCaseText(word).view() == upperCaseText(marked[m]).view()) {
            return static_cast<int>(m + 1);
        }
    }
    return 0;
}

template <class Table, class Index, class Rows, std::size_t M = 0>
void expectIndexAgreesWithSearch(const Table& table, const Index& index, const Rows& rows,
                                 const std::array<std::string_view, M>& marked = {}) {
    std::vector<std::string> words{"", "I", "i", "'", std::string(31, 'a'), std::string(255, 'Z')};
    for (const auto& row : rows) {
        for (std::string& word : wordsAround(row.key)) words.push_back(word);
    }
    for (std::string_view word : marked) {
        for (std::string& near : wordsAround(word)) words.push_back(near);
    }
    for (const std::string& word : words) {
        const int searched = reference::lookup(table, upperCaseText(word).view(), table.capacity());
        EXPECT_EQ(index.find(word), searched) << word;
        EXPECT_EQ(index.markOf(word), markAmong(marked, word)) << word;
        // As the scan finds it: word characters only, the line going on behind the word.
        bool scannable = !word.empty();
        for (char c : word) scannable = scannable && isWordCharacter(static_cast<unsigned char>(c));
        if (!scannable) continue;
        const std::string line = word + "-xxxxxxxxxxxxxxxxxx";
        EXPECT_TRUE(index.lookUpScanned(line.data(), static_cast<int>(word.size())) ==
                    index.lookUp(word))
            << word;
        EXPECT_EQ(index.findScanned(line.data(), static_cast<int>(word.size())), searched) << word;
    }
}

TEST(WordIndex, OldFashionedListAnswersAsItsBinarySearch) {
    std::vector<OldFashionedWordTable::Entry> storage(kOldFashionedWordCount);
    OldFashionedWordTable table(storage);
    fillOldFashionedWordList(table);
    table.upperCaseKeys();
    expectIndexAgreesWithSearch(table, kOldFashionedWordIndex, kOldFashionedWordList,
                                std::array<std::string_view, 2>{kThereforeWord, kYouWord});
    EXPECT_EQ(kOldFashionedWordIndex.find("Strange"), 197);
    // The special words are keys too, marked and with their rows, which apply where
    // their own rules do not.
    const std::array<std::string_view, 2> special{"therefore", "You"};
    for (std::string_view word : special) {
        const WordFound found = kOldFashionedWordIndex.lookUp(word);
        EXPECT_EQ(found.mark(), word == "You" ? kYouMark : kThereforeMark);
        EXPECT_EQ(found.row(),
                  reference::lookup(table, upperCaseText(word).view(), kOldFashionedWordCount));
        EXPECT_NE(found.row(), 0) << word;
    }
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
}  // namespace verbalix::detail
