// SPDX-License-Identifier: MIT
#include "text/word_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace verbalix {
namespace {

using Table = WordTable<30, 30>;

// A table filled with these keys in this order (replacement = lower-case key).
struct Filled {
    explicit Filled(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) table.addPair(key, "r" + key);
    }
    std::array<Table::Entry, 8> storage{};
    Table table{storage};
};

struct LookupCase {
    std::vector<std::string> keys;
    const char* key;
    int n;
    int expected;
};

TEST(WordTable, LookupFollowsTheMidpointsExactly) {
    const LookupCase cases[] = {
        {{"B", "D", "F"}, "D", 3, 2},
        {{"B", "D", "F"}, "G", 3, 0},
        {{"B", "D", "F"}, "", 3, 0},
        {{"B", "D", "F"}, "B", 3, 1},  // via hi := mid - 1
        {{"B", "D", "F"}, "F", 3, 3},
        {{"B", "D", "F"}, "A", 3, 0},
        {{"B", "D", "F"}, "F", 2, 0},  // only entries 1..n are searched
        {{"B", "D"}, "A", 2, 0},       // the loop ends with lo = hi + 1
        {{"B", "D"}, "D", 2, 2},
        // Repeated keys: the first midpoint that hits one decides, not the first entry.
        {{"B", "D", "D", "F"}, "D", 4, 2},
        {{"A", "B", "B", "C", "D"}, "B", 5, 3},
        {{"A", "B", "C", "C", "C", "C", "D"}, "C", 7, 4},
        // Unsorted keys: a key that is there may not be found.
        {{"D", "B", "F"}, "B", 3, 2},
        {{"D", "B", "F"}, "D", 3, 0},
        // The blank sorts before the letters.
        {{"DISH WASHER", "DISHONEST"}, "DISHONEST", 2, 2},
        {{"DISHONEST", "DISH WASHER"}, "DISH WASHER", 2, 0},
    };
    for (const LookupCase& c : cases) {
        Filled filled(c.keys);
        EXPECT_EQ(filled.table.lookup(c.key, c.n), c.expected)
            << "'" << c.key << "' in " << c.keys.size() << " keys, n = " << c.n;
    }
}

TEST(WordTable, AddPairCutsToTheWidthsAndKeepsTheOrder) {
    const std::string longKey(35, 'K');
    Filled filled({"A", longKey});
    EXPECT_EQ(filled.table.count(), 2);
    EXPECT_EQ(filled.table.key(2).length(), 30);
    EXPECT_EQ(filled.table.replacement(2).length(), 30);
    EXPECT_EQ(filled.table.lookup(longKey, 2), 0);
    EXPECT_EQ(filled.table.lookup(std::string(30, 'K'), 2), 2);
    EXPECT_EQ(filled.table.key(1), "A");
}

TEST(WordTable, UpperCaseKeysRaisesOnlyTheKeys) {
    std::array<Table::Entry, 2> storage{};
    Table table(storage);
    table.addPair("it's", "'tis");
    table.addPair("you\xe9z", "thou");
    table.upperCaseKeys();
    EXPECT_EQ(table.key(1), "IT'S");
    EXPECT_EQ(table.replacement(1), "'tis");
    EXPECT_EQ(table.key(2), "YOU\xe9Z");
    EXPECT_EQ(table.lookup("IT'S", 2), 1);
    EXPECT_EQ(table.lookup("it's", 2), 0);
}

TEST(WordTable, NeverWritesOrReadsPastItsEntries) {
    std::array<Table::Entry, 2> storage{};
    Table table(storage);
    table.addPair("A", "a");
    EXPECT_EQ(table.lookup("A", 2), 0);  // n beyond the entries added
    EXPECT_EQ(table.lookup("A", 0), 0);
    table.addPair("B", "b");
    table.addPair("C", "c");  // beyond the capacity
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(table.lookup("B", 2), 2);
}

}  // namespace
}  // namespace verbalix
