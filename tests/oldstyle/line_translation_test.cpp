// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "oldstyle/fixed_texts.h"
#include "oldstyle/old_fashioned_line.h"
#include "support/draws.h"
#include "text/random_source.h"

namespace verbalix::detail {
namespace {

using test::advanced;
using test::afterDraws;
using test::stateBefore;

// A case either starts after k draws from state 0 (afterDraws), or forces its first draw
// through stateBefore(), which inverts one step of the generator.

class LineTranslation : public ::testing::Test {
protected:
    LineTranslation() : table(entries) {
        fillOldFashionedWordList(table);
        table.upperCaseKeys();
    }

    std::string translate(std::string_view input, std::uint32_t state, bool& previousLineBlank) {
        random.setState(state);
        OldFashionedLine line(input);
        translateOldFashionedLine(line, table, random, previousLineBlank);
        return line.str();
    }

    std::vector<OldFashionedWordTable::Entry> entries{kOldFashionedWordCount};
    OldFashionedWordTable table;
    RandomSource random;
};

struct WordCase {
    std::string input;
    std::uint32_t state;
    std::string output;
    int draws;  // one per word, plus those of the interjection cases that looked
    bool previousLineBlank = false;
};

const WordCase kWordCases[] = {
    // THEREFORE followed by a comma: n < 30 ergo, n < 70 thus, else unchanged.
    {"THEREFORE,", stateBefore(0), "Ergo,", 1},
    {"THEREFORE,", stateBefore(29), "Ergo,", 1},
    {"THEREFORE,", stateBefore(30), "Thus,", 1},
    {"THEREFORE,", stateBefore(69), "Thus,", 1},
    {"THEREFORE,", stateBefore(70), "THEREFORE,", 1},
    {"therefore,", stateBefore(10), "ergo,", 1},
    // Without the comma it is an ordinary word of the list.
    {"therefore", stateBefore(0), "thus", 1},
    {"Therefore we", stateBefore(90), "Thus we", 2},
    // YOU: n < 40 ye, n < 70 unchanged, else looked up (thee).
    {"You", stateBefore(39), "Ye", 1},
    {"You", stateBefore(40), "You", 1},
    {"You", stateBefore(69), "You", 1},
    {"You", stateBefore(70), "Thee", 1},
    {"YOU", stateBefore(99), "Thee", 1},
    // Only the first letter is raised; the rest keeps the stored case.
    {"Bad", stateBefore(50), "Most foul", 2},
    {"EVERYTHING", stateBefore(50), "All", 1},
    {"And", stateBefore(50), "&", 1},
    {"lies liers", stateBefore(50), "lieth hypocrites", 2},
    {"He has", stateBefore(50), "He hath", 2},
    // The later words of a replacement are looked up in turn.
    {"Strange", stateBefore(50), "Strange & wonderful", 3},
    {"people", stateBefore(50), "men", 1},
    {"Townspeople", stateBefore(50), "Townsmen", 1},
    // 31 letters: longer than any key can be.
    {"abides" + std::string(25, 's'), stateBefore(50), "abides" + std::string(25, 's'), 1},
    {"4you", stateBefore(99), "4thee", 1},
    {"man-made", stateBefore(0), "man-made", 2},
    // One character: no word is taken at all.
    {"I", stateBefore(0), "I", 0},
    {"a", stateBefore(0), "a", 0},
    {"", stateBefore(0), "", 0},
    {"  .!", stateBefore(0), "  .!", 0},

    // Interjections after a full stop: draws 8, then 9, 9, 9 decide; "Go" draws first.
    // After 0 draws: Go 0 | My Brethren 3.
    {"Go. The end.", afterDraws(0), "Go. My Brethren, the end.", 4},
    // After 8: Go 37 | 42, Verily 8.
    {"Go. The end.", afterDraws(8), "Go. Verily, the end.", 5},
    {"Go. I am.", afterDraws(8), "Go. Verily, I am.", 5},
    {"Go. I.", afterDraws(8), "Go. Verily, i.", 4},
    // After 6: Go 31 | 16, 37, 42, Praise 8. Amen and Praise keep the word's case.
    {"Go. The end.", afterDraws(6), "Go. Praise be to God!  The end.", 7},
    // After 1: Go 3 | 86, 20, 27, 67: nothing, yet all four draws are gone.
    {"Go. The end.", afterDraws(1), "Go. The end.", 7},
    // After 5: He 67, said 31, no 16 | 37, 42, Amen 8.
    {"He said no. It was fine.", afterDraws(5), "He said no. Amen!  'Twas fine.", 8},

    // After an exclamation mark: one draw, below 26 gives Dearest Lord once per line.
    // After 0: Oh 0 | Dearest Lord 3 | Ah's number 86 | 20 drawn but Lord used | 27, 67.
    {"Oh! Ah! The end.", afterDraws(0), "Oh! Dearest Lord!  ah! The end.", 6},
    // After 10: Stop 8 | 47 no Lord | My Brethren 7 (the "." three back).
    {"Stop!. The end.", afterDraws(10), "Stop!. My Brethren, the end.", 5},

    // A blank line before: the first word, if it starts before 20, is eligible; case 4
    // (Amen) needs a full stop and draws nothing. After 8: 37, 42, Praise 8.
    {"The end", afterDraws(8), "Praise be to God!  The end", 5, true},
    // After 2: 86, 20, 27: nothing inserted; three draws and one per word.
    {std::string(18, ' ') + "The", afterDraws(2), std::string(18, ' ') + "The", 4, true},
    {std::string(19, ' ') + "The", afterDraws(2), std::string(19, ' ') + "The", 1, true},
};

TEST_F(LineTranslation, TranslatesWordsWithTheirDraws) {
    for (const WordCase& c : kWordCases) {
        bool previousLineBlank = c.previousLineBlank;
        EXPECT_EQ(translate(c.input, c.state, previousLineBlank), c.output) << c.input;
        EXPECT_EQ(random.state(), advanced(c.state, c.draws)) << c.input;
    }
}

TEST_F(LineTranslation, TellsWhetherTheTranslatedLineIsBlank) {
    struct Case {
        std::string_view input;
        bool blank;
    };
    for (const Case& c : {Case{"", true}, Case{" \t ", true}, Case{"x", false}, Case{"\r", false},
                          Case{"\xA0", false}}) {
        bool previousLineBlank = !c.blank;
        translate(c.input, 0, previousLineBlank);
        EXPECT_EQ(previousLineBlank, c.blank) << c.input;
    }
}

// "Dear. " makes "My dearest. ", and every "My" after a full stop may get an interjection:
// far past 255 characters. Whatever the draws, nothing may fall off the end.
TEST_F(LineTranslation, LongGrowthLosesNothing) {
    std::string input;
    for (int i = 0; i < 42; ++i) input += "Dear. ";
    input += "zzz";
    ASSERT_EQ(input.size(), 255u);
    for (int k = 0; k < 40; ++k) {
        bool previousLineBlank = true;
        const std::string out = translate(input, afterDraws(k), previousLineBlank);
        std::size_t expected = 42 * std::string_view("My dearest. ").size() + 3;
        for (std::string_view text : kInterjections) {
            for (auto at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) {
                expected += text.size();
            }
        }
        int dearest = 0;
        for (auto at = out.find("y dearest. "); at != std::string::npos;
             at = out.find("y dearest. ", at + 1)) {
            ++dearest;
        }
        EXPECT_EQ(dearest, 42);
        EXPECT_EQ(out.size(), expected);
        EXPECT_EQ(out.substr(out.size() - 3), "zzz");
    }
}

}  // namespace
}  // namespace verbalix::detail
