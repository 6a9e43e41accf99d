// SPDX-License-Identifier: MIT
// One line through the old-fashioned translation: phrase pass, then the word scan with its
// interjections and word-list replacements. No input or output happens here.
#pragma once

#include "oldstyle/word_list.h"
#include "text/line_string.h"
#include "text/random_source.h"

namespace verbalix {

// The line being translated is wide enough that an interjection or a longer replacement
// never pushes text off its end: line_growth_bound.h proves that a 255-character input
// line stays below this width (the bound comes to about 12000 characters).
inline constexpr int kOldStyleLineWidth = 16384;
using OldStyleLine = LineString<kOldStyleLineWidth>;

// Rewrites the fixed phrases anywhere in the line, then the "Over"/"over" contractions and
// the "person"/"people" compounds.
void applyOldFashionedPhrases(OldStyleLine& line);

// Translates the line in place: phrase pass, then every word. previousLineBlank tells
// whether the line written before was blank and is left telling whether this one is.
void translateOldFashionedLine(OldStyleLine& line, const OldFashionedWordTable& table,
                               RandomSource& random, bool& previousLineBlank);

}  // namespace verbalix
