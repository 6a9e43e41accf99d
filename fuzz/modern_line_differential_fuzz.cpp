// SPDX-License-Identifier: MIT
// The modern line rewrite (tabs, phrase pass, word scan) against the straightforward
// algorithm it replaced: the same bytes and the same random state after every line, and
// a line blank after the passes exactly when it was before them.
// Bytes 1-4 set the random state, byte 5 whether the line before was blank; the rest are
// lines split at LF.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fast_paths/reference_modern_lines.h"
#include "fuzz_support.h"
#include "modern/modern_translator.h"
#include "support/modern_line_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbalix;
    using namespace verbalix::detail;
    static const test::ModernLineTables tables;
    const fuzz::FuzzInput input = fuzz::splitInput(data, size);
    RandomSource fast(input.seed);
    RandomSource reference(input.seed);
    bool previousLineBlank = input.clock.hour % 2 == 1;
    auto fastLine = std::make_unique<ModernLine>();
    auto referenceLine = std::make_unique<ModernLine>();
    std::string_view rest = input.text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const Line piece(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        *referenceLine = piece.view();
        expandTabs(piece, *fastLine);
        reference::expandTabs(*referenceLine);
        VERBALIX_FUZZ_CHECK(fastLine->view() == referenceLine->view(), "modern tabs");
        const bool blank = isBlankLine(fastLine->view());
        modernPhrasePass(*fastLine, tables.phrases, fast);
        reference::modernPhrases(*referenceLine, tables.phrases, reference);
        VERBALIX_FUZZ_CHECK(fastLine->view() == referenceLine->view(), "modern phrase pass");
        modernWordScan(*fastLine, tables.words, fast, previousLineBlank);
        reference::modernWords(*referenceLine, tables.words, reference, previousLineBlank);
        VERBALIX_FUZZ_CHECK(fastLine->view() == referenceLine->view(), "modern word scan");
        VERBALIX_FUZZ_CHECK(fast.state() == reference.state(), "modern draws");
        // The translator tells a blank line before the passes.
        VERBALIX_FUZZ_CHECK(isBlankLine(fastLine->view()) == blank, "modern blank line");
        previousLineBlank = blank;
    }
    return 0;
}
