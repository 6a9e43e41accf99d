// SPDX-License-Identifier: MIT
// The modern fast path against the straightforward algorithm, line by line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "generated_lines.h"
#include "modern/modern_translator.h"
#include "reference_modern_lines.h"

namespace verbalix {
namespace {

using testing::LineMaker;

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
        modernPhrasePass(*fastLine, phrases, fast);
        reference::modernPhrases(*referenceLine, phrases, reference);
        ASSERT_EQ(fastLine->view(), referenceLine->view()) << "phrase pass of: " << input;

        modernWordScan(*fastLine, words, fast, previousLineBlank);
        reference::modernWords(*referenceLine, words, reference, previousLineBlank);
        ASSERT_EQ(fastLine->view(), referenceLine->view()) << "line: " << input;
        ASSERT_EQ(fast.state(), reference.state()) << "line: " << input;
        previousLineBlank = isBlankLine(fastLine->view());
    }
}

}  // namespace
}  // namespace verbalix
