// SPDX-License-Identifier: MIT
// The word diff of one line against its translation: which words are marked, and how.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "changes/change_properties.h"
#include "changes/line_diff.h"
#include "changes/word_insertions.h"

namespace verbalix::detail {
namespace {

// A change as a reader sees it: the output's text, the input's text it stands for, and
// its kind.
struct Seen {
    std::string output;
    std::string input;
    SpanKind kind;
    friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
    static const char* const kKinds[] = {"replaced", "insertedWord", "insertedLine"};
    *out << "{\"" << seen.output << "\" for \"" << seen.input << "\", "
         << kKinds[static_cast<int>(seen.kind)] << "}";
}

struct LineCase {
    std::string input;
    std::string output;
    std::vector<Seen> expected;
};

constexpr SpanKind kReplaced = SpanKind::replaced;
constexpr SpanKind kInserted = SpanKind::insertedWord;

TEST(LineDiff, MarksWhatChangedAndTellsHow) {
    const LineCase cases[] = {
        // Unchanged, and only the line end changed.
        {"Nothing here.\r\n", "Nothing here.\r\n", {}},
        {"Plain words\n", "Plain words\r\n", {{"\r\n", "\n", kReplaced}}},
        {"The last line", "The last line\r\n", {{"\r\n", "", kInserted}}},
        // A word, a phrase, a phrase inside a word, a word that became two.
        {"Bad news.\r\n", "Most foul news.\r\n", {{"Most foul", "Bad", kReplaced}}},
        {"It was late.\r\n", "'Twas late.\r\n", {{"'Twas", "It was", kReplaced}}},
        {"I am here\r\n", "My humble self am here\r\n", {{"My humble self", "I", kReplaced}}},
        // "&" is no word character: "Good &" is one word and its delimiters.
        {"so good and kind\r\n", "so Good & kind\r\n", {{"Good &", "good and", kReplaced}}},
        // An interjection before a word that keeps its letters, and one that lowers it.
        {"no. I went\r\n", "no. Amen!  I went\r\n", {{"Amen!  ", "", kInserted}}},
        {"Then he went\r\n",
         "Verily, then he went\r\n",
         {{"Verily, ", "", kInserted}, {"then", "Then", kReplaced}}},
        // A hedge before a replaced word is one change: the diff cannot tell them apart.
        {"end. Bad news\r\n",
         "end. Perhaps.  Different news\r\n",
         {{"Perhaps.  Different", "Bad", kReplaced}}},
        // A tab expanded, a '!' become '.', and an indent kept.
        {"a\tb\r\n", "a        b\r\n", {{"        ", "\t", kReplaced}}},
        {"a bald cat\tsat\r\n",
         "a hair disadvantaged cat        sat\r\n",
         {{"hair disadvantaged", "bald", kReplaced}, {"        ", "\t", kReplaced}}},
        {"Stop! Now\r\n", "Stop. Now\r\n", {{".", "!", kReplaced}}},
        {"    You know\r\n", "    Thee know\r\n", {{"Thee", "You", kReplaced}}},
        // Text that only went away is shown on the word after it, or before it at the end.
        {"one two three\r\n", "one three\r\n", {{"three", "two three", kReplaced}}},
        {"one two", "one", {{"one", "one two", kReplaced}}},
    };
    for (const LineCase& c : cases) {
        std::vector<ChangeSpan> changes;
        LineDiff().find(c.input, c.output, 100, 1000, changes);
        std::vector<Seen> seen;
        std::vector<ChangeSpan> local;
        for (const ChangeSpan& change : changes) {
            seen.push_back({c.output.substr(change.outputOffset - 1000, change.outputLength),
                            c.input.substr(change.inputOffset - 100, change.inputLength),
                            change.kind});
            local.push_back(change);
            local.back().outputOffset -= 1000;
            local.back().inputOffset -= 100;
        }
        EXPECT_EQ(seen, c.expected) << "input: " << c.input;
        EXPECT_EQ(test::changeFault(c.input, c.output, local), "") << "input: " << c.input;
    }
}

// With the style's insertions known, a change that begins with one is split there, and a
// text of the input that reads like one is not taken for it.
TEST(LineDiff, SplitsOffTheStylesInsertions) {
    const LineCase cases[] = {
        {"end. Bad news\r\n",
         "end. Perhaps.  Different news\r\n",
         {{"Perhaps.  ", "", kInserted}, {"Different", "Bad", kReplaced}}},
        {"end. Bad news\r\n",
         "end. In general, different news\r\n",
         {{"In general, ", "", kInserted}, {"different", "Bad", kReplaced}}},
        {"Perhaps. Bad\r\n", "Perhaps. Different\r\n", {{"Different", "Bad", kReplaced}}},
    };
    for (const LineCase& c : cases) {
        std::vector<ChangeSpan> changes;
        LineDiff(modernWordInsertions()).find(c.input, c.output, 0, 0, changes);
        std::vector<Seen> seen;
        for (const ChangeSpan& change : changes) {
            seen.push_back({c.output.substr(change.outputOffset, change.outputLength),
                            c.input.substr(change.inputOffset, change.inputLength), change.kind});
        }
        EXPECT_EQ(seen, c.expected) << "input: " << c.input;
        EXPECT_EQ(test::changeFault(c.input, c.output, changes), "") << "input: " << c.input;
    }
}

}  // namespace
}  // namespace verbalix::detail
