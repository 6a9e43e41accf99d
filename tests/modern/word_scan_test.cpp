// SPDX-License-Identifier: MIT
// One line through the whole rewrite: phrase pass, openers and hedges, lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modern/modern_translator.h"
#include "modern_fixture.h"

namespace verbalix::detail {
namespace {

using test::Draw;
using test::hedgeNumber;
using test::kHedge;
using test::kKeepFullStop;
using test::kPass;
using test::kTake;
using test::LineTables;
using test::rewriteLine;
using test::stateFor;

struct ScanCase {
    const char* input;
    std::vector<Draw> draws;  // the pass's own draw first, then those of the scan
    bool previousLineBlank;
    const char* expected;
};

const ScanCase kScanCases[] = {
    // A line of one character is never scanned.
    {"I", {kKeepFullStop}, false, "I"},
    // "I": capital at the start of the line, after a sentence ender or after a blank line.
    {"I am", {kKeepFullStop}, false, "My humble self am"},
    {"   I am", {kKeepFullStop}, false, "   My humble self am"},
    {"and I", {kKeepFullStop}, false, "and my humble self"},
    {"and I", {kKeepFullStop}, true, "and My humble self"},
    {"Stop!\tI", {kKeepFullStop}, false, "Stop.        My humble self"},
    {"so? i", {kKeepFullStop}, false, "so? My humble self"},
    // Other words keep a capital first letter only.
    {"Bad news", {kKeepFullStop}, false, "Different news"},
    {"bad news", {kKeepFullStop}, false, "different news"},
    {"BAD NEWS", {kKeepFullStop}, false, "Different NEWS"},
    {"man-made", {kKeepFullStop}, false, "person-made"},
    // Openers lower the first letter; a hedge keeps it.
    {"end. Bad news", {kKeepFullStop, kTake}, false, "end. In general, different news"},
    {"end. Bad news",
     {kKeepFullStop, {100, 9, 10}, {100, 8, 9}},
     false,
     "end. Generally speaking, different news"},
    {"end. Bad news", {kKeepFullStop, kPass, kPass, kTake}, false, "end. Mostly, different news"},
    {"end. Bad news",
     {kKeepFullStop, kPass, kPass, kPass, {100, 59, 60}, hedgeNumber(9)},
     false,
     "end. Perhaps.  Different news"},
    {"end. Bad news",
     {kKeepFullStop, kPass, kPass, kPass, {100, 60, 61}},
     false,
     "end. Different news"},
    {"end. I think", {kKeepFullStop, kTake}, false, "end. In general, my humble self think"},
    {"end. I think", {kKeepFullStop, kTake}, true, "end. In general, My humble self think"},
    {"end. Ignorant", {kKeepFullStop, kTake}, false, "end. In general, differently wise"},
    // An "I" at the end of the line after an opener.
    {"end. I", {kKeepFullStop, kTake}, false, "end. In general, my humble self"},
    // Sentence starts: a '.' two or three places back, in the line as it now reads.
    {"end.  Bad", {kKeepFullStop, kTake}, false, "end.  In general, different"},
    {"end.   Bad", {kKeepFullStop}, false, "end.   Different"},
    {"end? Bad", {kKeepFullStop}, false, "end? Different"},
    {"3.5 kg", {kKeepFullStop, kTake}, false, "3.5 In general, kg"},
    {"Mr. Smith", {kKeepFullStop, kTake}, false, "Pn. In general, smith"},
    {"end! Next! Now", {kKeepFullStop, kPass, kPass, kTake}, false, "end. Mostly, next! Now"},
    {"terrible bad", {kKeepFullStop, kPass, kTake}, false, "O.K Generally speaking, different"},
    // A word of more than 60 letters can never match.
    {"bad aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
     {kKeepFullStop},
     false,
     "different aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
};

TEST(ModernLineRewrite, SampleLines) {
    const LineTables tables;
    for (const ScanCase& c : kScanCases) {
        const std::uint32_t seed = stateFor(c.draws);
        RandomSource random(seed);
        EXPECT_EQ(rewriteLine(tables, c.input, random, c.previousLineBlank), c.expected) << c.input;
        // Every draw the case names, and no other, was taken.
        EXPECT_EQ(random.state(), test::advanced(seed, static_cast<int>(c.draws.size())))
            << c.input;
    }
}

TEST(ModernTabs, EveryTabBecomesEightBlanks) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"\tx", "        x"},
        {"a\t\tb", "a                b"},
        {"ab\tc\t", "ab        c        "},
        {"no tabs", "no tabs"},
    };
    for (const Case& c : cases) {
        auto line = std::make_unique<ModernLine>();
        expandTabs(Line(c.input), *line);
        EXPECT_EQ(line->str(), c.expected) << c.input;
    }
}

}  // namespace
}  // namespace verbalix::detail
