// SPDX-License-Identifier: MIT
// The old-fashioned translator over arbitrary bytes and random states.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "oldstyle/old_fashioned_translator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbalix;
    using namespace verbalix::detail;
    const fuzz::FuzzInput input = fuzz::splitInput(data, size);
    const std::string output = fuzz::checkedTranslation(input, oldFashionedTranslator);
    // One output line per input line, however long, between the opening empty line and
    // the closing block (one line, or five with the blessing).
    const std::size_t extra = fuzz::outputLineCount(output) - fuzz::inputLineCount(input.text);
    VERBALIX_FUZZ_CHECK(extra == 2 || extra == 6, "one output line for each input line");
    return 0;
}
