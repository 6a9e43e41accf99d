// SPDX-License-Identifier: MIT
// The binary search that defines which row a word finds, and that the word indexes must
// agree with.
#include "fast_paths/reference_word_lookup.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace verbalix::detail {
namespace {

using Table = WordTable<30, 30>;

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

TEST(ReferenceWordLookup, FollowsTheMidpointsExactly) {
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
        EXPECT_EQ(reference::lookup(filled.table, c.key, c.n), c.expected)
            << "'" << c.key << "' in " << c.keys.size() << " keys, n = " << c.n;
    }
}

TEST(ReferenceWordLookup, SearchesOnlyTheEntriesThatExist) {
    Filled filled({"A"});
    EXPECT_EQ(reference::lookup(filled.table, "A", 2), 0);  // n beyond the entries added
    EXPECT_EQ(reference::lookup(filled.table, "A", 0), 0);
    EXPECT_EQ(reference::lookup(filled.table, std::string(31, 'A'), 1), 0);
}

}  // namespace
}  // namespace verbalix::detail
