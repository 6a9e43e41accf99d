// SPDX-License-Identifier: MIT
// The modern translator over arbitrary bytes, random states and times of day, and both
// translators taking turns in one program run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "modern/modern_translator.h"
#include "oldstyle/old_fashioned_translator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbalix;
    using namespace verbalix::detail;
    const fuzz::FuzzInput input = fuzz::splitInput(data, size);
    const std::string output = fuzz::checkedTranslation(input, modernTranslator);
    // One output line per input line, however long, after the disclaimer's four lines,
    // with at most one caveat line per input line and a closing block of five or six.
    const std::size_t lines = fuzz::inputLineCount(input.text);
    const std::size_t outputLines = fuzz::outputLineCount(output);
    VERBALIX_FUZZ_CHECK(outputLines >= 4 + lines + 5 && outputLines <= 4 + 2 * lines + 6,
                        "one output line for each input line, caveats aside");

    // Old, modern, old in one run: the random state and the paragraph state carry over.
    fuzz::FuzzRun run(input, kDefaultBufferSize);
    for (auto translator : {oldFashionedTranslator, modernTranslator, oldFashionedTranslator}) {
        fuzz::checkCrLfLines(run.translate(translator));
        VERBALIX_FUZZ_CHECK(
            run.state.paragraphIndent >= 0 && run.state.paragraphIndent <= kLargestCaveatIndent,
            "paragraph indent within its range");
    }
    return 0;
}
