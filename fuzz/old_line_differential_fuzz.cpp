// SPDX-License-Identifier: MIT
// The old-fashioned line translation against the straightforward algorithm it replaced:
// the same bytes and the same random state after every line. Bytes 1-4 set the random
// state, byte 5 whether the line before was blank; the rest are lines split at LF.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fast_paths/reference_old_lines.h"
#include "fuzz_support.h"
#include "oldstyle/old_fashioned_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbalix;
    using namespace verbalix::detail;
    static std::vector<OldFashionedWordTable::Entry> storage(kOldFashionedWordCount);
    static OldFashionedWordTable* table = [] {
        static OldFashionedWordTable built(storage);
        fillOldFashionedWordList(built);
        built.upperCaseKeys();
        return &built;
    }();
    const fuzz::FuzzInput input = fuzz::splitInput(data, size);
    RandomSource fast(input.seed);
    RandomSource reference(input.seed);
    bool fastBlank = input.clock.hour % 2 == 1;
    bool referenceBlank = fastBlank;
    auto fastLine = std::make_unique<OldFashionedLine>();
    auto referenceLine = std::make_unique<OldFashionedLine>();
    std::string_view rest = input.text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const Line piece(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        *fastLine = piece.view();
        *referenceLine = piece.view();
        oldFashionedPhrasePass(*fastLine);
        reference::oldPhrases(*referenceLine);
        VERBALIX_FUZZ_CHECK(fastLine->view() == referenceLine->view(), "old phrase pass");
        *fastLine = piece.view();
        *referenceLine = piece.view();
        translateOldFashionedLine(*fastLine, *table, fast, fastBlank);
        reference::oldLine(*referenceLine, *table, reference, referenceBlank);
        VERBALIX_FUZZ_CHECK(fastLine->view() == referenceLine->view(), "old line");
        VERBALIX_FUZZ_CHECK(fast.state() == reference.state(), "old line draws");
        VERBALIX_FUZZ_CHECK(fastBlank == referenceBlank, "old previousLineBlank");
    }
    return 0;
}
