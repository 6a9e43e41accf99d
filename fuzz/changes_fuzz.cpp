// SPDX-License-Identifier: MIT
// The changes of both translators over arbitrary bytes, at buffer sizes that cut lines
// anywhere: asked for or not, the output is the same, and the changes rebuild it from
// the input with every unmarked stretch the same bytes in both.
#include <cstddef>
#include <cstdint>
#include <string>

#include "changes/change_finder.h"
#include "changes/change_properties.h"
#include "changes/word_insertions.h"
#include "fuzz_support.h"
#include "modern/modern_translator.h"
#include "oldstyle/old_fashioned_translator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbalix;
    using namespace verbalix::detail;
    const fuzz::FuzzInput input = fuzz::splitInput(data, size);
    const std::size_t bufferSizes[] = {1, 5, 64, kDefaultBufferSize};
    const std::size_t bufferSize = bufferSizes[input.seed % 4];
    const bool lf = (input.seed & 4) != 0;

    fuzz::FuzzRun plain(input, bufferSize, lf);
    fuzz::FuzzRun marked(input, bufferSize, lf);
    // Modern between two old-fashioned ones: the random and paragraph state carry over.
    for (auto translator : {oldFashionedTranslator, modernTranslator, oldFashionedTranslator}) {
        ChangeList changes(translator == modernTranslator ? modernWordInsertions()
                                                          : oldFashionedWordInsertions());
        marked.state.lineOrigins = &changes.observer();
        const std::string output = marked.translate(translator);
        marked.state.lineOrigins = nullptr;
        VERBALIX_FUZZ_CHECK(output == plain.translate(translator),
                            "the same output with changes asked for");
        const std::string fault = test::changeFault(input.text, output, changes.take());
        if (!fault.empty()) std::fprintf(stderr, "%s\n", fault.c_str());
        VERBALIX_FUZZ_CHECK(fault.empty(), "the changes describe the output");
    }
    return 0;
}
