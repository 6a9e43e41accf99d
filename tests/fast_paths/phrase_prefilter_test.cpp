// SPDX-License-Identifier: MIT
#include "text/phrase_prefilter.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace verbalix {
namespace {

// Bits: 0 "ab", 1 "abc", 2 "b c", 3 "zzzzz", 4 "" (never marked).
constexpr PhrasePrefilter kFilter{std::array<std::string_view, 5>{"ab", "abc", "b c", "zzzzz", ""}};

struct ScanCase {
    std::string_view text;
    int from;
    int to;
    PhrasePrefilter::Mask expected;
};

const ScanCase kScanCases[] = {
    {"", 0, 0, 0},
    {"a", 0, 1, 0},
    {"xab", 0, 3, 0b0001},  // a two-character phrase right at the end
    {"abc", 0, 3, 0b0011},
    {"b cd", 0, 4, 0b0100},
    {"zzzz", 0, 4, 0b1000},  // only the first four characters are tested
    {"zzz", 0, 3, 0},
    {"ABC", 0, 3, 0},          // case counts
    {"abcab", 2, 5, 0b0001},   // positions 2..4 only: "abc" starts at 0
    {"abcab", -5, 1, 0b0011},  // clamped to the text
    {"abcab", 4, 99, 0},
};

TEST(PhrasePrefilter, MarksThePhrasesWhosePrefixStartsInTheRange) {
    for (const ScanCase& c : kScanCases) {
        EXPECT_EQ(kFilter.rescan(c.text, c.from, c.to), c.expected)
            << c.text << " [" << c.from << ", " << c.to << ")";
    }
    EXPECT_EQ(kFilter.scan("xx b c abc"), 0b0111u);
}

// After a change the positions whose prefix reaches into the new text or across the join
// are marked again, and only those.
TEST(PhrasePrefilter, RescanAfterAChangeCoversEveryPositionItTouches) {
    // "a-c" -> "abc": the 'b' at 1 makes "ab" and "abc" at 0.
    EXPECT_EQ(kFilter.rescanChange("abc", 1, 1), 0b0011u);
    // "zzzz" deleted from "abzzzzc" leaves "abc": the join at 2 makes "abc" at 0.
    EXPECT_EQ(kFilter.rescanChange("abc", 2, 0), 0b0011u);
    // "b c" inserted at 4 of "ab xxxx": positions 1 to 6; the "ab" at 0 is not looked at.
    EXPECT_EQ(kFilter.rescanChange("ab xb cxxx", 4, 3), 0b0100u);
}

}  // namespace
}  // namespace verbalix
