// SPDX-License-Identifier: MIT
#include "text/word_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace verbalix::detail {
namespace {

using Table = WordTable<30, 30>;

// A table filled with these keys in this order (replacement = lower-case key).
struct Filled {
    explicit Filled(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) table.addPair(key, "r" + key);
    }
    // Members are initialised in the order of declaration, so the storage must stand before the
    // table built on it. It has room for 8 pairs.
    std::array<Table::Entry, 8> storage{};
    Table table{storage};
};

TEST(WordTable, AddPairCutsToTheWidthsAndKeepsTheOrder) {
    const std::string longKey(35, 'K');
    Filled filled({"A", longKey});
    // Entries are numbered from 1, so the long key is entry 2. Its replacement has 36 characters
    // with the leading r, and is cut to 30 separately from the key.
    EXPECT_EQ(filled.table.count(), 2);
    EXPECT_EQ(filled.table.key(2).length(), 30);
    EXPECT_EQ(filled.table.replacement(2).length(), 30);
    EXPECT_EQ(filled.table.key(2).view(), std::string(30, 'K'));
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
    // The byte 0xE9 is no ASCII letter and stays, while the z after it is still raised.
    EXPECT_EQ(table.key(2), "YOU\xe9Z");
}

TEST(WordTable, NeverWritesPastItsCapacity) {
    std::array<Table::Entry, 2> storage{};
    Table table(storage);
    table.addPair("A", "a");
    table.addPair("B", "b");
    table.addPair("C", "c");  // beyond the capacity
    // The third pair is dropped without a failure, and the entries before it keep their contents.
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(table.key(2), "B");
}

}  // namespace
}  // namespace verbalix::detail
