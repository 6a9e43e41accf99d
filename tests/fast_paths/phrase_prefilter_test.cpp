// SPDX-License-Identifier: MIT
#include "text/phrase_prefilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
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

// The plain definition: phrase k is marked when its first four characters (all of a
// shorter phrase) stand at some position in [from, to).
PhrasePrefilter::Mask plainMarks(std::span<const std::string_view> phrases, std::string_view text,
                                 int from, int to) {
    PhrasePrefilter::Mask found = 0;
    for (int j = std::max(from, 0); j < std::min(to, static_cast<int>(text.size())); ++j) {
        for (std::size_t k = 0; k < phrases.size(); ++k) {
            const std::string_view prefix = phrases[k].substr(0, PhrasePrefilter::kPrefix);
            if (!prefix.empty() && text.substr(static_cast<std::size_t>(j)).starts_with(prefix)) {
                found |= PhrasePrefilter::Mask{1} << k;
            }
        }
    }
    return found;
}

// Every range of texts up to a dozen characters long, so that each way the unrolled pass
// can start and stop meets phrases cut at the range's end and at the text's.
TEST(PhrasePrefilter, EveryRangeMarksWhatThePlainDefinitionMarks) {
    constexpr std::array<std::string_view, 6> kPhrases{"ab", "abc", "b c", "zzzzz", "c", "cab "};
    constexpr PhrasePrefilter kMany{kPhrases};
    const std::string_view texts[] = {"abcabcab c z", "zzzzzzzzzzzz", "cab abc b cab", "c",
                                      "b cb cb cb c"};
    for (const std::string_view whole : texts) {
        for (std::size_t size = 0; size <= whole.size(); ++size) {
            const std::string_view text = whole.substr(0, size);
            const int n = static_cast<int>(size);
            for (int from = -1; from <= n; ++from) {
                for (int to = from; to <= n + 1; ++to) {
                    ASSERT_EQ(kMany.rescan(text, from, to), plainMarks(kPhrases, text, from, to))
                        << '"' << text << "\" [" << from << ", " << to << ")";
                }
            }
        }
    }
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
