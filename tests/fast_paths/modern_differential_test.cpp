// SPDX-License-Identifier: MIT
// The modern fast path against the straightforward algorithm, line by line.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "generated_lines.h"
#include "modern/modern_translator.h"
#include "reference_modern_lines.h"

namespace verbalix::detail {
namespace {

using test::LineMaker;

constexpr int kLines = 20000;

TEST(FastModernLine, SameBytesAndDrawsAsTheStraightforwardAlgorithm) {
    std::vector<ModernWordTable::Entry> wordStorage(kModernWordCount);
    std::vector<PhrasePair> phraseStorage(kModernPhraseCount);
    ModernWordTable words(wordStorage);
    ModernPhraseTable phrases(phraseStorage);
    fillModernWordList(words);
    words.upperCaseKeys();
    fillModernPhraseTable(phrases);

    LineMaker maker(2);
    RandomSource fast(0x384E0C22);
    RandomSource reference(0x384E0C22);
    bool previousLineBlank = false;
    auto fastLine = std::make_unique<ModernLine>();
    auto referenceLine = std::make_unique<ModernLine>();
    for (int i = 0; i < kLines; ++i) {
        const std::string input = maker.next();
        *referenceLine = input;
        expandTabs(Line(input), *fastLine);
        reference::expandTabs(*referenceLine);
        ASSERT_EQ(fastLine->view(), referenceLine->view()) << "tabs of: " << input;
        const bool blank = isBlankLine(fastLine->view());
        modernPhrasePass(*fastLine, phrases, fast);
        reference::modernPhrases(*referenceLine, phrases, reference);
        ASSERT_EQ(fastLine->view(), referenceLine->view()) << "phrase pass of: " << input;

        modernWordScan(*fastLine, words, fast, previousLineBlank);
        reference::modernWords(*referenceLine, words, reference, previousLineBlank);
        ASSERT_EQ(fastLine->view(), referenceLine->view()) << "line: " << input;
        ASSERT_EQ(fast.state(), reference.state()) << "line: " << input;
        // The translator tells a blank line before the passes.
        ASSERT_EQ(isBlankLine(fastLine->view()), blank) << "line: " << input;
        previousLineBlank = blank;
    }
}

// Pieces up to the full width (and some longer lines), dense in tabs at every column and block edge, expanded in
// place in a working line that held tabs behind it before.
TEST(FastModernLine, TabsExpandInPlaceAsOneCharacterAtATime) {
    std::mt19937 random(7);
    auto fastLine = std::make_unique<ModernLine>();
    auto referenceLine = std::make_unique<ModernLine>();
    for (int round = 0; round < 3000; ++round) {
        // Every tenth longer than a piece, which takes the plain way.
        std::string piece(random() % (round % 10 == 0 ? 700 : kLineWidth + 1), 'x');
        // Density 0 gives lines without a tab, before the stale tabs behind them.
        const auto density = static_cast<unsigned>(random() % 9);
        for (char& c : piece)
            c = random() % 8 < density ? '\t' : static_cast<char>('a' + random() % 3);
        *fastLine = std::string(kLineWidth, '\t');
        *fastLine = piece;
        *referenceLine = piece;
        expandTabs(*fastLine);
        reference::expandTabs(*referenceLine);
        ASSERT_EQ(fastLine->view(), referenceLine->view()) << piece;
    }
}

// The count of leading blanks stops at the first other character, the line's end and the
// limit, wherever those fall in the two blocks it reads.
TEST(FastModernLine, LeadingBlanksCountUpToTheLimit) {
    auto line = std::make_unique<ModernLine>();
    for (int blanks = 0; blanks <= 40; ++blanks) {
        for (const std::string_view after : {"", "x", "\t", " "}) {
            const std::string text =
                std::string(static_cast<std::size_t>(blanks), ' ') + std::string(after);
            // What lies behind the text must not count.
            *line = std::string(64, ' ');
            *line = text;
            for (int atMost = 0; atMost <= kLeadingBlanksLimit; ++atMost) {
                int expected = 0;
                while (expected < atMost && line->charAt(expected + 1) == ' ') ++expected;
                ASSERT_EQ(leadingBlanks(*line, atMost), expected)
                    << blanks << " blanks, then \"" << after << "\", at most " << atMost;
            }
        }
    }
}

}  // namespace
}  // namespace verbalix::detail
