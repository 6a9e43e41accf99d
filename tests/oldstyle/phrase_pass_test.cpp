// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "oldstyle/old_fashioned_line.h"
#include "support/test_texts.h"

namespace verbalix::detail {
namespace {

using test::repeated;

// Runs the phrase pass over one line per case and compares the whole line afterwards. The pass is
// given nothing but the line, which it edits in place; no random source is involved, so the input
// alone settles the output. Each row of the table becomes a test of its own, named after the row,
// so that a failure points at one rule.
struct PhraseCase {
    const char* name;
    std::string input;
    std::string output;
};

// A trace of the repeated scanning: in "so thato that" the first "so that" becomes "thus", the
// line then reads "thuso that", and the "so that" formed there gives "thuthus". The last two
// inputs are 255 characters long and must grow, to 127 * 4 + 1 = 509 and 51 * 11 = 561.
const PhraseCase kPhraseCases[] = {
    {"several rows", "It is said that you have been there", "'Tis said that thou hast been there"},
    {"inside words", "sit was", "s'twas"},
    {"inside one word", "mystery", "minestery"},
    {"case matters", "IT WAS it Was", "IT WAS it Was"},
    {"every occurrence", "my my, my", "mine mine, mine"},
    {"quoted No", "\"No\", he said. No, never", "\"Nay\", he said. Nay, never"},
    {"punctuation is part of the phrase", "wrong. false. wrong", "wrong! false! wrong"},
    // Row 32 ("my") has run before row 37 makes "My dearest".
    {"no earlier row sees a later row's text", "Dear my", "My dearest mine"},
    // "like to" makes "fain", and "what i" + "fain" then holds the later "what if".
    {"a later row sees an earlier row's text", "what ilike to", "how ifain"},
    // The replacement "thus" and the following "o that" form the phrase again.
    {"repeats until the phrase is gone", "so thato that", "thuthus"},
    {"I think before it is", "I think it is", "methinketh 'tis"},
    {"over at a word start", "over hover Over", "o'er hover O'er"},
    {"second over after a contracted one", "over the overture", "o'er the o'erture"},
    {"first over inside a word stops both", "hover over", "hover over"},
    {"over at the line start", "overcome", "o'ercome"},
    {"Over at the line start", "Overcome it", "O'ercome it"},
    {"compounds", "salesperson and townspeople", "salesman and townsmen"},
    {"person alone stays", "person", "person"},
    {"only the first person is examined", "a person, a salesperson", "a person, a salesperson"},
    {"only the first compound", "salesperson salesperson", "salesman salesperson"},
    {"people after a digit stays", "4people", "4people"},
    {"empty line", "", ""},
    // Far past 255 characters: nothing may be cut.
    {"long growth", repeated("my", 127) + ".", repeated("mine", 127) + "."},
    {"Dear everywhere", repeated("Dear ", 51), repeated("My dearest ", 51)},
};

class PhrasePass : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(PhrasePass, RewritesTheLine) {
    OldFashionedLine line(GetParam().input);
    oldFashionedPhrasePass(line);
    EXPECT_EQ(line.str(), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhrasePass, ::testing::ValuesIn(kPhraseCases),
                         [](const auto& testInfo) {
                             std::string name;
                             for (char c : std::string(testInfo.param.name)) {
                                 // GoogleTest takes only letters, digits and underscores in these
                                 // names, and no two alike. Blanks and digits both turn into '_'
                                 // here, so two case names must differ in more than such
                                 // characters.
                                 name += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? c : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace verbalix::detail
