// SPDX-License-Identifier: MIT
// The old-fashioned fast path against the straightforward algorithm, line by line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "generated_lines.h"
#include "oldstyle/old_fashioned_line.h"
#include "reference_old_lines.h"

namespace verbalix::detail {
namespace {

using test::LineMaker;

// Runs the fast old-fashioned translation and the straightforward one side by side on generated
// lines. Each input goes through the phrase pass alone, then afresh through the whole line
// translation. Each side keeps its own random source and blank flag from line to line, so state
// carried over is compared too.
constexpr int kLines = 20000;

TEST(FastOldFashionedLine, SameBytesAndDrawsAsTheStraightforwardAlgorithm) {
    std::vector<OldFashionedWordTable::Entry> storage(kOldFashionedWordCount);
    OldFashionedWordTable table(storage);
    fillOldFashionedWordList(table);
    table.upperCaseKeys();

    LineMaker maker(1);
    RandomSource fast(7);
    RandomSource reference(7);
    bool fastBlank = false;
    bool referenceBlank = false;
    auto fastLine = std::make_unique<OldFashionedLine>();
    auto referenceLine = std::make_unique<OldFashionedLine>();
    for (int i = 0; i < kLines; ++i) {
        const std::string input = maker.next();
        *fastLine = input;
        *referenceLine = input;
        // A mismatch after this step lies in the phrase pass itself, not in the rest of the
        // translation.
        oldFashionedPhrasePass(*fastLine);
        reference::oldPhrases(*referenceLine);
        ASSERT_EQ(fastLine->view(), referenceLine->view()) << "phrase pass of: " << input;

        *fastLine = input;
        *referenceLine = input;
        translateOldFashionedLine(*fastLine, table, fast, fastBlank);
        reference::oldLine(*referenceLine, table, reference, referenceBlank);
        ASSERT_EQ(fastLine->view(), referenceLine->view()) << "line: " << input;
        // Equal text is not enough: a differing number of draws would shift the random choices of
        // later lines.
        ASSERT_EQ(fast.state(), reference.state()) << "line: " << input;
        ASSERT_EQ(fastBlank, referenceBlank);
    }
}

}  // namespace
}  // namespace verbalix::detail
