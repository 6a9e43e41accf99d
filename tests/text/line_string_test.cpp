// SPDX-License-Identifier: MIT
#include "text/line_string.h"

#include <gtest/gtest.h>

#include <string>

namespace verbalix::detail {
namespace {

// Checks the operations on lines of limited width, where positions count from 1 and text beyond
// the width is cut off. The copy, delete and insert tests share this row of text, index, count and
// expected result, and the insert test ignores the count. Further tests cover appending, storing,
// searching, comparing and reading single characters.
struct RangeCase {
    const char* text;
    int index;
    int count;
    const char* expected;
};

// An index below 1 is raised to 1 and the count stays whole, so index -5 with count 1 still gives
// "a". Deleting treats such an index differently.
TEST(LineString, CopyRangeClampsIndexAndCount) {
    const RangeCase cases[] = {
        {"abc", 0, 2, "ab"}, {"abc", 4, 1, ""}, {"abc", 2, 99, "bc"}, {"abc", 2, -1, ""},
        {"abc", -5, 1, "a"}, {"", 1, 1, ""},    {"abc", 3, 1, "c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(copyRange(c.text, c.index, c.count), c.expected)
            << c.text << " from " << c.index << " count " << c.count;
    }
}

TEST(LineString, DeleteRangeIgnoresWhatIsNotThere) {
    const RangeCase cases[] = {
        {"abcdef", 2, 3, "aef"},
        {"abc", 3, 5, "ab"},
        {"abc", 5, 1, "abc"},
        {"abc", 2, 0, "abc"},
        {"abc", 2, -3, "abc"},
        // Positions before 1 use up the count without removing anything.
        {"abc", 0, 1, "abc"},
        {"abc", 0, 2, "bc"},
        {"abc", -1, 3, "bc"},
    };
    // With index -1 and count 3 the range covers positions -1, 0 and 1, so only the "a" of "abc"
    // goes.
    for (const auto& c : cases) {
        Line s(c.text);
        deleteRange(s, c.index, c.count);
        EXPECT_EQ(s.view(), c.expected) << c.text << " at " << c.index << " count " << c.count;
    }
}

TEST(LineString, InsertTextAtFrontMiddleAndEnd) {
    const RangeCase cases[] = {
        {"abc", 2, 0, "aXYbc"}, {"abc", 4, 0, "abcXY"},  {"abc", 9, 0, "abcXY"},
        {"abc", 0, 0, "XYabc"}, {"abc", -7, 0, "XYabc"}, {"", 1, 0, "XY"},
    };
    // An index below 1 inserts at the front and one past the end appends, so index 9 in "abc"
    // leaves no gap.
    for (const auto& c : cases) {
        Line s(c.text);
        insertText("XY", s, c.index);
        EXPECT_EQ(s.view(), c.expected) << c.text << " at " << c.index;
    }
}

TEST(LineString, InsertTextCutsTheEndOfAFullLine) {
    const std::string old = std::string(125, 'a') + std::string(125, 'b');
    Line s(old);
    insertText("0123456789", s, 1);
    ASSERT_EQ(s.length(), 255);
    // 10 new and 250 old characters make 260, so the last 5 of the old text are lost and 245
    // remain.
    EXPECT_EQ(s.view(), "0123456789" + old.substr(0, 245));

    LineString<5> narrow("abcde");
    insertText("XY", narrow, 5);
    // The uncut result would be "abcdXYe"; the width of 5 drops part of the inserted text as well
    // as the old tail.
    EXPECT_EQ(narrow.view(), "abcdX");
}

TEST(LineString, AppendTextFillsUpToTheWidth) {
    Line s(std::string(200, 'x'));
    // The y run is exactly the 55 characters still free after 200, so a single z in the result
    // would mean one character too many.
    const std::string tail = std::string(55, 'y') + std::string(45, 'z');
    appendText(s, tail);
    EXPECT_EQ(s.view(), std::string(200, 'x') + std::string(55, 'y'));
    appendText(s, "more");
    EXPECT_EQ(s.length(), 255);
}

TEST(LineString, StoringCutsAtTheFieldWidth) {
    LineString<30> field;
    assignTruncated(std::string(40, 'k'), field);
    EXPECT_EQ(field.view(), std::string(30, 'k'));
    const Line wide(std::string(300, 'w'));
    EXPECT_EQ(wide.length(), 255);
}

TEST(LineString, FindTextIsLeftmostAndCaseSensitive) {
    EXPECT_EQ(findText("", "abc"), 0);
    // 0 means not found, and an empty search text counts as not found rather than as a match at 1.
    EXPECT_EQ(findText("a", ""), 0);
    EXPECT_EQ(findText("ab", "xabab"), 2);
    EXPECT_EQ(findText("AB", "xabab"), 0);
    EXPECT_EQ(findText("abc", "ab"), 0);
    EXPECT_EQ(findText(std::string_view("\0b", 2), std::string_view("a\0b", 3)), 2);
}

TEST(LineString, CompareTextIsUnsignedBytewiseWithPrefixSmaller) {
    struct Case {
        std::string_view a, b;
        int sign;
    };
    const Case cases[] = {
        {"ABC", "ABD", -1},
        {"AB", "ABC", -1},
        {"B", "ABC", 1},
        {"a", "B", 1},
        {"DISH WASHER", "DISHONEST", -1},
        {"ABC", "ABC", 0},
        {"", "", 0},
        {"", "A", -1},
        {"\xA0", "z", 1},  // bytes above 127 sort after ASCII
    };
    for (const auto& c : cases) {
        const int r = compareText(c.a, c.b);
        // Only the sign is compared, so compareText may return any magnitude.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(LineString, CharAtOutsideTheTextHoldsNoCharacter) {
    const Line s("a\xFF");
    EXPECT_EQ(s.charAt(0), -1);
    EXPECT_EQ(s.charAt(1), 'a');
    // The byte 0xFF must come back as 255. Read through a signed char it would be -1 and look like
    // a position outside the text.
    EXPECT_EQ(s.charAt(2), 0xFF);
    EXPECT_EQ(s.charAt(3), -1);
}

}  // namespace
}  // namespace verbalix::detail
