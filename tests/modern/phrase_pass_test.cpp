// SPDX-License-Identifier: MIT
#include "modern/modern_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "modern_fixture.h"

namespace verbalix::detail {
namespace {

using test::Draw;
using test::kKeepFullStop;
using test::kMakeQuestion;
using test::LineTables;
using test::stateFor;

std::string phrasePass(const LineTables& tables, const std::string& input, Draw draw) {
    RandomSource random(stateFor({draw}));
    auto line = std::make_unique<ModernLine>(input);
    modernPhrasePass(*line, tables.phrases, random);
    return line->str();
}

struct PhraseCase {
    const char* input;
    Draw draw;  // the one number of the pass
    const char* expected;
};

const PhraseCase kPhraseCases[] = {
    // Only the first "man" and the first "men" are examined.
    {"the chairman, the fireman", kKeepFullStop, "the chairperson, the fireman"},
    {"a manager and a chairman", kKeepFullStop, "a manager and a chairman"},
    {"human", kKeepFullStop, "huperson"},
    {"woman.", kKeepFullStop, "woperson."},
    {"women and men", kKeepFullStop, "wopeople and men"},
    {"chairmanship", kKeepFullStop, "chairmanship"},
    {"man, and men, too", kKeepFullStop, "man, and men, too"},
    {"the chairman", kKeepFullStop, "the chairperson"},
    {"Batman, Man, MAN", kKeepFullStop, "Batperson, Man, MAN"},
    {"aman-made", kKeepFullStop, "aperson-made"},
    {"a woman.", kKeepFullStop, "a woperson."},
    {"a manager and a woman", kKeepFullStop, "a manager and a person of gender"},
    // Phrases: case-sensitive, also inside words, every occurrence, in row order.
    {"in fact, in fact", kKeepFullStop, "seemingly, seemingly"},
    {"In fact", kKeepFullStop, "In fact"},
    {"within fact", kKeepFullStop, "withseemingly"},
    {"young girls and a young girl", kKeepFullStop, "prewomen and a prewoman"},
    {"he or she or it", kKeepFullStop, "h'orsh'it"},
    // A replacement that completes a later row's phrase is replaced again.
    {"taxi drivewhite male", kKeepFullStop, "public passenger vehicle driveracist"},
    // Searching again from the start finds the phrase a replacement has just completed.
    {"sex chansex change", kKeepFullStop, "gender reassignmentnder reassignment"},
    // Punctuation: the first '!' calms down, the first '.' may become a question.
    {"Stop! Now!", kKeepFullStop, "Stop. Now!"},
    {"Stop! Now!", kMakeQuestion, "Stop? Now!"},
    {"end. Then. More", kMakeQuestion, "end? Then. More"},
    {"end. Wait! Now!", kMakeQuestion, "end? Wait. Now!"},
    {"no stop here", kMakeQuestion, "no stop here"},
    {"end. Then", {100, 29, 30}, "end? Then"},
    {"end. Then", {100, 30, 31}, "end. Then"},
};

TEST(ModernPhrasePass, SampleLines) {
    const LineTables tables;
    for (const PhraseCase& c : kPhraseCases) {
        EXPECT_EQ(phrasePass(tables, c.input, c.draw), c.expected) << c.input;
    }
}

// One draw on every call, whatever the line holds; a wrong count shifts every later
// choice of the translation.
TEST(ModernPhrasePass, TakesExactlyOneNumberPerLine) {
    const LineTables tables;
    for (const char* input : {"", "   ", "no full stop", "a woman. Stop! in fact."}) {
        RandomSource random(1234);
        RandomSource expected(1234);
        expected.randomBelow(100);
        auto line = std::make_unique<ModernLine>(input);
        modernPhrasePass(*line, tables.phrases, random);
        EXPECT_EQ(random.state(), expected.state()) << '"' << input << '"';
    }
}

TEST(ModernPhraseTable, FilledInRowOrderAndIgnoresRowsBeyondItsCapacity) {
    std::vector<PhrasePair> storage(kModernPhraseCount);
    ModernPhraseTable table(storage);
    fillModernPhraseTable(table);
    table.addPhrasePair("extra", "row");
    ASSERT_EQ(table.count(), kModernPhraseCount);
    EXPECT_EQ(table.row(1).phrase, "a woman");
    EXPECT_EQ(table.row(24).phrase, "young girls");
    EXPECT_EQ(table.row(25).phrase, "young girl");
    EXPECT_EQ(table.row(39).replacement, "racist");

    // A text longer than the width is cut to 40 characters.
    std::vector<PhrasePair> one(1);
    ModernPhraseTable small(one);
    small.addPhrasePair(std::string(45, 'p'), std::string(41, 'r'));
    EXPECT_EQ(small.row(1).phrase.length(), kModernPhraseWidth);
    EXPECT_EQ(small.row(1).replacement.length(), kModernPhraseWidth);
}

}  // namespace
}  // namespace verbalix::detail
