// SPDX-License-Identifier: MIT
// One line through the old-fashioned translation: phrase pass, then the word scan with its
// interjections and word-list replacements. No input or output happens here.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "oldstyle/word_list.h"
#include "text/key_start_map.h"
#include "text/line_string.h"
#include "text/phrase_prefilter.h"
#include "text/random_source.h"

namespace verbalix::detail {

// The line being translated is wide enough that an interjection or a longer replacement
// never pushes text off its end: line_growth_bound.h proves that a 255-character input
// line stays below this width (the bound comes to about 12000 characters).
inline constexpr int kOldFashionedLineWidth = 16384;
using OldFashionedLine = LineString<kOldFashionedLineWidth>;

// Rewrites the fixed phrases anywhere in the line, then the "Over"/"over" contractions and
// the "person"/"people" compounds.
// `starts`, where given, are the line's key starts found with its input block
// (mapOldFashionedKeyStarts), so that the line need not search them itself.
void oldFashionedPhrasePass(OldFashionedLine& line, KeyStarts starts = {});

// Finds where the phrase pass's keys may begin in a whole input block; false where this
// processor has no fast way, and the lines then search their own.
bool mapOldFashionedKeyStarts(KeyStartMap& map, const char* block, std::size_t size);

// What the word scan carries from one piece of a long input line to the next, and from
// one line to the next.
struct OldFashionedScanState {
    bool previousLineBlank = false;  // the line before was blank; the line's first word clears it
    bool dearestLordUsed = false;    // "Dearest Lord!  " went into this line already
};

// Translates one piece of an input line in place (a line of up to 255 characters is one
// piece): phrase pass, then every word. The caller does the line's bookkeeping after its
// last piece.
void translateOldFashionedPiece(OldFashionedLine& piece, const OldFashionedWordTable& table,
                                RandomSource& random, OldFashionedScanState& scan,
                                KeyStarts starts = {});

// Translates a line that is one piece, bookkeeping included: previousLineBlank tells
// whether the line written before was blank and is left telling whether this one is.
void translateOldFashionedLine(OldFashionedLine& line, const OldFashionedWordTable& table,
                               RandomSource& random, bool& previousLineBlank);

// The texts the phrase pass filters for, each with the bit of its index, and the filter.
std::span<const std::string_view> oldFashionedFilteredTexts();
const PhrasePrefilter& oldFashionedPhraseFilter();

}  // namespace verbalix::detail
