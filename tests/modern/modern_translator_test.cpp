// SPDX-License-Identifier: MIT
#include "modern/modern_translator.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "modern_fixture.h"
#include "oldstyle/old_fashioned_translator.h"

namespace verbalix::detail {
namespace {

using test::advanced;
using test::clockState;
using test::crlfLines;
using test::FaultyFiles;
using test::ModernRun;
using test::splitCrlfLines;
using test::stateFor;
using test::testData;

const TimeOfDay kNoon34{12, 34, 56, 78};  // state 0x384E0C22

// --- whole translations against files derived by hand ------------------------------

struct GoldenCase {
    const char* name;
    TimeOfDay time;
    int draws;  // numbers the translation takes after seeding
};

const GoldenCase kGoldenCases[] = {
    {"empty", kNoon34, 1},
    // Two sentence starts (a hedge, then opener 1), a caveat and the closing remark.
    {"draws", {12, 34, 0, 74}, 10},
    // Tab indent, -man ending, '!', "I" rules, two blank lines, a paragraph at the end.
    {"paragraphs", kNoon34, 12},
};

class ModernGolden : public ::testing::TestWithParam<std::tuple<GoldenCase, std::size_t>> {};

TEST_P(ModernGolden, MatchesTheHandTranslation) {
    const auto& [golden, bufferSize] = GetParam();
    const std::string name = golden.name;
    const std::string input = name == "empty" ? std::string() : testData("modern/" + name + ".txt");
    ModernRun run(golden.time, bufferSize);
    EXPECT_EQ(run.translate(input), testData("modern/" + name + ".out"));
    EXPECT_FALSE(run.state.outOfMemory);
    EXPECT_FALSE(run.state.ioFailed);
    EXPECT_EQ(run.state.random.state(), advanced(clockState(golden.time), golden.draws));
}

INSTANTIATE_TEST_SUITE_P(Files, ModernGolden,
                         ::testing::Combine(::testing::ValuesIn(kGoldenCases),
                                            ::testing::Values(std::size_t{1}, std::size_t{65536})),
                         [](const ::testing::TestParamInfo<ModernGolden::ParamType>& param) {
                             return std::string(std::get<0>(param.param).name) + "_buffer" +
                                    std::to_string(std::get<1>(param.param));
                         });

// --- caveats and the paragraph state -------------------------------------------------

// The caveat after "<indent>x y" and a blank line: the two lines take one number each
// in the phrase pass, then the caveat its own.
std::string expectedCaveat(const TimeOfDay& time, int indent) {
    RandomSource random(clockState(time));
    random.randomBelow(100);
    random.randomBelow(100);
    return std::string(static_cast<std::size_t>(indent), ' ') +
           std::string(kCaveatSentences[random.randomBelow(61)]);
}

TEST(ModernCaveat, IndentedAsTheLastNonBlankLineAfterTabExpansion) {
    struct Case {
        const char* lead;
        int indent;
    };
    const Case cases[] = {
        {"", 0},
        {"   ", 3},
        {"                ", 16},
        {"                 ", 8},
        {"\t", 8},
        {"\t\t", 16},
        {"\t\t\t", 8},
        {" \t", 9},
    };
    for (const Case& c : cases) {
        ModernRun run(kNoon34);
        const auto lines =
            splitCrlfLines(run.translate(crlfLines({std::string(c.lead) + "x y", ""})));
        ASSERT_GE(lines.size(), 7u);
        EXPECT_EQ(lines[5], expectedCaveat(kNoon34, c.indent)) << '"' << c.lead << '"';
        EXPECT_EQ(lines[6], "");
    }
}

TEST(ModernCaveat, ParagraphStateCarriesOverToTheNextModernTranslation) {
    ModernRun run(kNoon34);
    // The first translation after start-up: blank lines at the top get no caveat.
    auto lines = splitCrlfLines(run.translate(crlfLines({"", "", "Text"})));
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 8),
              (std::vector<std::string>{"", "", "Text", ""}));

    // Ends inside a paragraph indented by three blanks ...
    run.translate(crlfLines({"   Some text"}));
    EXPECT_TRUE(run.state.paragraphOpen);
    EXPECT_EQ(run.state.paragraphIndent, 3);

    // ... so the next translation opens with a caveat before its first blank line. Its
    // draws start afresh from the clock: the blank line's phrase pass, then the caveat.
    RandomSource replay(clockState(kNoon34));
    replay.randomBelow(100);
    const std::string caveat = "   " + std::string(kCaveatSentences[replay.randomBelow(61)]);
    lines = splitCrlfLines(run.translate(crlfLines({"", "More"})));
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 8),
              (std::vector<std::string>{caveat, "", "More", ""}));
}

// An old-fashioned job between two modern ones leaves the paragraph state alone, and
// draws on from where the modern job left the random source.
TEST(ModernCaveat, OldFashionedJobInBetweenKeepsParagraphStateAndContinuesTheDraws) {
    const std::string oldInput = crlfLines({"It was late.", "", "  You have my word!", ""});
    ModernRun run(kNoon34);
    run.translate(crlfLines({"   Some text"}));
    const std::uint32_t afterModern = run.state.random.state();

    const std::string oldOutput = run.translate(oldInput, &oldFashionedTranslator);
    EXPECT_TRUE(run.state.paragraphOpen);
    EXPECT_EQ(run.state.paragraphIndent, 3);

    // The same old-fashioned job in a run whose source starts where the modern job ended.
    ModernRun fresh(kNoon34);
    fresh.state.random.setState(afterModern);
    EXPECT_EQ(fresh.translate(oldInput, &oldFashionedTranslator), oldOutput);
    EXPECT_EQ(fresh.state.random.state(), run.state.random.state());
    // ... and not one that starts from the program-start state.
    ModernRun startUp(kNoon34);
    startUp.translate(oldInput, &oldFashionedTranslator);
    EXPECT_NE(startUp.state.random.state(), run.state.random.state());

    RandomSource replay(clockState(kNoon34));
    replay.randomBelow(100);
    const std::string caveat = "   " + std::string(kCaveatSentences[replay.randomBelow(61)]);
    const auto lines = splitCrlfLines(run.translate(crlfLines({"", "More"})));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[4], caveat);
}

// --- closing remark --------------------------------------------------------------------

std::vector<std::string> closingLines(const ClosingRemarkList& remarks, int number) {
    ModernRun run(kNoon34);
    openForWriting(run.state, run.state.outputText, "out");
    run.state.random.setState(
        stateFor({{4, static_cast<unsigned>(number - 1), static_cast<unsigned>(number)}}));
    writeClosingRemark(run.state, remarks);
    closeText(run.state, run.state.outputText);
    return splitCrlfLines(run.disk.files["out"]);
}

TEST(ModernClosingRemark, WrappedAtSixtyFiveBehindEightBlanks) {
    std::vector<ClosingRemarkList::Entry> storage(kClosingRemarkCount);
    ClosingRemarkList remarks(storage);
    fillClosingRemarks(remarks);
    const std::vector<std::size_t> lengths[] = {
        {58, 61, 11}, {64, 58, 58, 62}, {60, 62, 60, 36}, {58, 56, 61, 43}};
    for (int number = 1; number <= kClosingRemarkCount; ++number) {
        const auto lines = closingLines(remarks, number);
        ASSERT_EQ(lines.size(), lengths[number - 1].size() + 2) << number;
        EXPECT_EQ(lines.front(), "");
        EXPECT_EQ(lines.back(), "");
        std::string rejoined;
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            ASSERT_EQ(lines[i].substr(0, 8), "        ");
            EXPECT_EQ(lines[i].size() - 8, lengths[number - 1][i - 1]) << number << ":" << i;
            if (i > 1) rejoined += ' ';
            rejoined += lines[i].substr(8);
        }
        // Only the blanks at the breaks are dropped.
        EXPECT_EQ(rejoined, kClosingRemarks[number - 1]);
    }
}

TEST(ModernClosingRemark, RestWithoutABlankIsCutAtSixtyFiveAndKept) {
    std::vector<ClosingRemarkList::Entry> storage(kClosingRemarkCount);
    ClosingRemarkList remarks(storage);
    const std::string text = std::string(70, 'a') + " bc";
    for (int i = 0; i < kClosingRemarkCount; ++i) remarks.append(text);
    EXPECT_EQ(
        closingLines(remarks, 1),
        (std::vector<std::string>{"", "        " + std::string(65, 'a'), "        aaaaa bc", ""}));
}

// --- memory and failures ---------------------------------------------------------------

TEST(ModernMemory, BelowTwentyThousandBytesNothingHappens) {
    ModernRun run(kNoon34);
    run.memory.setLargestFreeBlock(19999);
    EXPECT_EQ(run.translate("text\r\n"), "");
    EXPECT_TRUE(run.state.outOfMemory);
    EXPECT_EQ(run.memory.allocations(), 0);
    EXPECT_EQ(run.state.random.state(), 0u);  // not even reseeded

    run.memory.setLargestFreeBlock(20000);
    EXPECT_NE(run.translate("text\r\n"), "");
    EXPECT_FALSE(run.state.outOfMemory);
    EXPECT_EQ(run.memory.held(), 4);  // the four tables, kept for the rest of the run
}

TEST(ModernMemory, ARefusedTableEndsTheTranslationLikeAFailedMemoryTest) {
    for (int refused = 1; refused <= 4; ++refused) {
        ModernRun run(kNoon34);
        run.memory.refuseAllocation(refused);
        EXPECT_EQ(run.translate("text\r\n"), "") << refused;
        EXPECT_TRUE(run.state.outOfMemory) << refused;
        EXPECT_EQ(run.memory.allocations(), refused);
        EXPECT_EQ(run.memory.held(), 0) << refused;  // the tables taken so far went back
        EXPECT_EQ(run.state.random.state(), 0u);
        EXPECT_FALSE(run.state.paragraphOpen);
    }
}

TEST(ModernFailures, AFailedReadEndsTheLoopAndTheClosingRemarkIsStillWritten) {
    // With a one-byte buffer the second read falls inside the first line.
    ModernRun run(kNoon34, 1);
    run.faulty.failCall(FaultyFiles::Call::read, 2, EIO);
    EXPECT_EQ(run.translate(crlfLines({"ab", "cd"})), testData("modern/empty.out"));
    EXPECT_TRUE(run.state.ioFailed);

    // A read that fails in the second piece of a long line: the first piece, written
    // already, still ends as a line before the closing block's empty line.
    ModernRun longLine(kNoon34, 1);
    longLine.faulty.failCall(FaultyFiles::Call::read, 300, EIO);
    const auto lines = splitCrlfLines(longLine.translate(std::string(400, 'x')));
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[4], std::string(255, 'x'));
    EXPECT_EQ(lines[5], "");
    EXPECT_TRUE(lines[6].starts_with("        ")) << lines[6];
    EXPECT_TRUE(longLine.state.ioFailed);

    // Already failed on entry: no line is read at all.
    ModernRun failed(kNoon34);
    failed.state.ioFailed = true;
    EXPECT_EQ(failed.translate(crlfLines({"ab", "cd"})), testData("modern/empty.out"));
    EXPECT_EQ(failed.faulty.calls(FaultyFiles::Call::read), 0);
}

}  // namespace
}  // namespace verbalix::detail
