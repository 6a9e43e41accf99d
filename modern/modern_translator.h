// SPDX-License-Identifier: MIT
// The modern translator: rewrites a text into euphemistic, hedging English with a
// disclaimer at the top, a caveat after each paragraph and a closing remark at the end.
#pragma once

#include "io/run_state.h"
#include "io/translation_style.h"
#include "modern/fixed_texts.h"
#include "modern/modern_line.h"
#include "modern/word_list.h"
#include "text/random_source.h"

namespace verbalix::detail {

// Below this many bytes in one piece the translation does not start.
inline constexpr std::size_t kModernMemoryNeeded = 20000;
// Indentations above this give a caveat of kFallbackIndent blanks.
inline constexpr int kLargestCaveatIndent = 16;
inline constexpr int kFallbackIndent = 8;
inline constexpr int kClosingRemarkColumns = 65;

// Reads state.inputText line by line and writes state.outputText. Sets outOfMemory on
// every call; carries paragraphOpen and paragraphIndent over to the next translation.
void modernTranslator(RunState& state);

// Button 7, "MODERN.TMP", no repaint before translating.
extern const TranslationStyle modernStyle;

// An empty line, the chosen remark wrapped at 65 columns behind eight blanks, an empty
// line.
void writeClosingRemark(RunState& state, const ClosingRemarkList& remarks);

}  // namespace verbalix::detail
