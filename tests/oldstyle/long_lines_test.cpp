// SPDX-License-Identifier: MIT
// Lines longer than 255 characters, as word processors and Markdown write paragraphs: read
// in pieces, each translated as a line of its own would be, written back as one line, and
// counted once as a line for what the next line sees.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "oldstyle/old_fashioned_translator.h"
#include "support/draws.h"
#include "support/in_memory_run.h"
#include "support/test_texts.h"
#include "text/random_source.h"

namespace verbalix::detail {
namespace {

using test::crlfLines;
using test::repeated;
using test::withoutLastBlank;

// One word in five is replaced by one word: every word takes exactly one draw.
constexpr std::string_view kUnit = "the dog has a bone ";
constexpr std::string_view kUnitTranslated = "the dog hath a bone ";
constexpr int kUnitWords = 5;
constexpr int kParagraphUnits = 53;  // 1006 characters

const std::string kParagraph = withoutLastBlank(repeated(kUnit, kParagraphUnits));
const std::string kParagraphTranslated =
    withoutLastBlank(repeated(kUnitTranslated, kParagraphUnits));
const std::string kBlanks300(300, ' ');
const std::string kBlanks600(600, ' ');
const std::string kX255(255, 'x');
const std::string kX510(510, 'x');
const std::string kUtf8 = repeated("\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e", 40);  // no blank

// The smallest start state from which each (k, bound) holds: the k-th draw of
// randomBelow(100) is below bound; the pairs in the order of k.
std::uint32_t seedWithDraws(const std::vector<std::pair<int, unsigned>>& draws) {
    std::vector<test::Draw> sequence;
    for (const auto& [k, bound] : draws) {
        sequence.resize(static_cast<std::size_t>(k - 1), test::kAnyDraw);
        sequence.push_back({100, 0, bound});
    }
    return test::stateFor(sequence);
}

// The draw of "My Brethren, " for the first word of the line after the paragraph, were
// that line taken to follow a blank one: the first cascade draw after the paragraph's.
const std::uint32_t kBrethrenAfterParagraph =
    seedWithDraws({{kParagraphUnits * kUnitWords + 1, 8}});

// What stands between the opening empty line and the closing block (the blessing or
// not, as the last draw decides), or nothing when the output has another shape.
std::optional<std::string> bodyOf(std::string_view output) {
    constexpr std::string_view kBlessedClosing = "\r\n\r\nMay God bless thee\r\n\r\n\r\n";
    constexpr std::string_view kPlainClosing = "\r\n";
    if (!output.starts_with("\r\n")) return std::nullopt;
    output.remove_prefix(2);
    for (std::string_view closing : {kBlessedClosing, kPlainClosing}) {
        if (output.ends_with(closing)) {
            return std::string(output.substr(0, output.size() - closing.size()));
        }
    }
    return std::nullopt;
}

struct LongLineCase {
    const char* name;
    std::string input;
    std::vector<std::string> lines;  // the translated lines, each ended by CR LF
    std::uint32_t seed = 0;
};

// clang-format off
const LongLineCase kCases[] = {
    {"a paragraph of 1000 characters", crlfLines({kParagraph}), {kParagraphTranslated}},
    {"an indented paragraph", crlfLines({"    " + kParagraph}),
     {"    " + kParagraphTranslated}},
    // Its last pieces are blanks, yet the line is not blank: no "My Brethren, " follows.
    {"a paragraph line ending in 300 blanks",
     crlfLines({kParagraph + kBlanks300, "the dog has a bone"}),
     {kParagraphTranslated + kBlanks300, "the dog hath a bone"}, kBrethrenAfterParagraph},
    {"600 blanks after a paragraph",
     crlfLines({kParagraph, kBlanks600, "the dog has a bone"}),
     {kParagraphTranslated, kBlanks600, "My Brethren, the dog hath a bone"},
     kBrethrenAfterParagraph},
    // The second piece begins with "has": each piece is translated as a line.
    {"300 characters without a blank", crlfLines({kX255 + "has" + std::string(42, '-')}),
     {kX255 + "hath" + std::string(42, '-')}},
    // Both "!" draws would give "Dearest Lord!  " (draws 2 and 83); one line takes one.
    {"two exclamations in one long line",
     crlfLines({"Oh! cat " + repeated("the cat sat ", 26) + "Oh! cat"}),
     {"Oh! Dearest Lord!  cat " + repeated("the cat sat ", 26) + "Oh! cat"},
     seedWithDraws({{2, 26}, {83, 26}})},
    {"a break right before CR LF", kX510 + "\r\nthe dog has a bone",
     {kX510, "the dog hath a bone"}},
    {"a break right before LF", kX510 + "\nthe dog has a bone", {kX510, "the dog hath a bone"}},
    {"a break right before Ctrl-Z", kX510 + "\x1a" "has", {kX510}},
    {"a break right before the end", kX510, {kX510}},
    {"UTF-8 text without a blank", crlfLines({kUtf8}), {kUtf8}},
};
// clang-format on

TEST(OldFashionedLongLines, ComeBackAsOneLineOfTranslatedPieces) {
    for (const LongLineCase& c : kCases) {
        for (std::size_t bufferSize : {1, 2, 128, 65536}) {
            SCOPED_TRACE(std::string(c.name) + ", buffer " + std::to_string(bufferSize));
            test::InMemoryRun run({}, bufferSize);
            run.state.random.setState(c.seed);
            EXPECT_EQ(bodyOf(run.translate(c.input, &oldFashionedTranslator)), crlfLines(c.lines));
            EXPECT_FALSE(run.state.ioFailed);
        }
    }
}

}  // namespace
}  // namespace verbalix::detail
