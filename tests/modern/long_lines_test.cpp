// SPDX-License-Identifier: MIT
// Lines longer than 255 characters, as word processors and Markdown write paragraphs: read
// in pieces, each translated as a line of its own would be, written back as one line; the
// indent and the caveat come from the first piece, the paragraph state changes once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "modern/fixed_texts.h"
#include "modern_fixture.h"

namespace verbalix::detail {
namespace {

using test::crlfLines;
using test::ModernRun;
using test::repeated;
using test::splitCrlfLines;
using test::withoutLastBlank;

// Without a full stop no sentence starts: the translation of these is fixed.
constexpr std::string_view kUnit = "the cat has a bald tree ";
constexpr std::string_view kUnitTranslated = "the cat has a hair disadvantaged tree ";
constexpr int kParagraphUnits = 42;  // 1007 characters

const std::string kParagraph = withoutLastBlank(repeated(kUnit, kParagraphUnits));
const std::string kParagraphTranslated =
    withoutLastBlank(repeated(kUnitTranslated, kParagraphUnits));
const std::string kBlanks300(300, ' ');
const std::string kBlanks600(600, ' ');
const std::string kX255(255, 'x');
const std::string kX510(510, 'x');
const std::string kUtf8 = repeated("\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e", 40);  // no blank

// Stands in the expected lines for a caveat: that many blanks, then any caveat sentence
// (which one, the clock decides).
std::string caveat(int indent) { return "<caveat indented " + std::to_string(indent) + ">"; }

bool sameLine(const std::string& actual, const std::string& expected) {
    for (int indent : {0, 4}) {
        if (expected != caveat(indent)) continue;
        const std::string blanks(static_cast<std::size_t>(indent), ' ');
        return std::any_of(
            kCaveatSentences.begin(), kCaveatSentences.end(),
            [&](std::string_view sentence) { return actual == blanks + std::string(sentence); });
    }
    return actual == expected;
}

// The lines between the disclaimer block (four lines) and the closing block (an empty
// line, the remark's lines, an empty line).
std::vector<std::string> bodyOf(const std::string& output) {
    std::vector<std::string> lines = splitCrlfLines(output);
    if (lines.size() < 4 + 5) return lines;
    auto closing = lines.end() - 2;
    while (closing != lines.begin() + 4 && !closing->empty()) --closing;
    return {lines.begin() + 4, closing};
}

struct LongLineCase {
    const char* name;
    std::string input;
    std::vector<std::string> lines;  // the translated lines, caveats among them
};

// clang-format off
const LongLineCase kCases[] = {
    {"a paragraph of 1000 characters", crlfLines({kParagraph, ""}),
     {kParagraphTranslated, caveat(0), ""}},
    // Only the first piece is indented: it gives the caveat's indent.
    {"an indented paragraph", crlfLines({"    " + kParagraph, ""}),
     {"    " + kParagraphTranslated, caveat(4), ""}},
    // Its last pieces are blanks, yet the line is not blank: no caveat in its middle.
    {"a paragraph line ending in 300 blanks", crlfLines({kParagraph + kBlanks300, ""}),
     {kParagraphTranslated + kBlanks300, caveat(0), ""}},
    // One caveat before the line of blanks; it closes the paragraph.
    {"600 blanks after a paragraph", crlfLines({kParagraph, kBlanks600, ""}),
     {kParagraphTranslated, caveat(0), kBlanks600, ""}},
    // The second piece begins with "bald": each piece is translated as a line.
    {"300 characters without a blank", crlfLines({kX255 + "bald" + std::string(41, '-')}),
     {kX255 + "hair disadvantaged" + std::string(41, '-')}},
    // After a blank line every "I" of the next line gets its capital, in any piece.
    {"an I in a later piece after a blank line",
     crlfLines({"", "I sat, " + repeated("the cat sat ", 25) + "I sat"}),
     {"", "My humble self sat, " + repeated("the cat sat ", 25) + "My humble self sat"}},
    {"a break right before CR LF", kX510 + "\r\nthe cat has a bald tree",
     {kX510, "the cat has a hair disadvantaged tree"}},
    {"a break right before LF", kX510 + "\nthe cat has a bald tree",
     {kX510, "the cat has a hair disadvantaged tree"}},
    {"a break right before Ctrl-Z", kX510 + "\x1a" "bald", {kX510}},
    {"a break right before the end", kX510, {kX510}},
    {"UTF-8 text without a blank", crlfLines({kUtf8}), {kUtf8}},
};
// clang-format on

TEST(ModernLongLines, ComeBackAsOneLineOfTranslatedPieces) {
    for (const LongLineCase& c : kCases) {
        for (std::size_t bufferSize : {1, 2, 128, 65536}) {
            SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(bufferSize));
            ModernRun run({}, bufferSize);
            const std::vector<std::string> lines = bodyOf(run.translate(c.input));
            ASSERT_EQ(lines.size(), c.lines.size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                EXPECT_TRUE(sameLine(lines[i], c.lines[i]))
                    << "line " << i + 1 << ": " << lines[i].substr(0, 80);
            }
            EXPECT_FALSE(run.state.ioFailed);
        }
    }
}

}  // namespace
}  // namespace verbalix::detail
