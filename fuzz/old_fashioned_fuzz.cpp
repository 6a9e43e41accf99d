// SPDX-License-Identifier: MIT
// The old-fashioned translator over arbitrary bytes and random states.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "oldstyle/old_fashioned_translator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbalix;
    fuzz::checkedTranslation(fuzz::splitInput(data, size), oldFashionedTranslator);
    return 0;
}
