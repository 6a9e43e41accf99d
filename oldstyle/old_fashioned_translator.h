// SPDX-License-Identifier: MIT
// The old-fashioned translator and its style.
#pragma once

#include <cstddef>

#include "io/run_state.h"
#include "io/translation_style.h"

namespace verbalix::detail {

// Below this many bytes in one block the translator does nothing but say so.
inline constexpr std::size_t kOldFashionedMemoryNeeded = 20000;

// Reads state.inputText line by line and writes the translation to state.outputText,
// opening with an empty line and closing, at random, with a blessing. Sets outOfMemory
// when it did nothing for lack of memory; leaves ioFailed set when a read or write failed.
void oldFashionedTranslator(RunState& state);

// Button 6, output "OLDSTYLE.TMP", the dialog repainted before translating.
extern const TranslationStyle oldFashionedStyle;

}  // namespace verbalix::detail
