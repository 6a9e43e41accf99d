// SPDX-License-Identifier: MIT
// One line through the modern translation: tab expansion, phrase pass, then the word scan
// with its openers, hedges and word-list replacements. No input or output happens here.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "modern/phrase_table.h"
#include "modern/word_list.h"
#include "text/key_start_map.h"
#include "text/line_string.h"
#include "text/phrase_prefilter.h"
#include "text/random_source.h"

namespace verbalix::detail {

// The line being translated is wide enough that an opener, a hedge, a tab or a longer
// replacement never pushes text off its end: line_growth_bound.h proves that a
// 255-character input piece stays below this width.
inline constexpr int kModernLineWidth = 43008;
inline constexpr int kTabBlanks = 8;
using ModernLine = LineString<kModernLineWidth>;

// line := piece with every tab as exactly eight blanks, whatever its column.
void expandTabs(const Line& piece, ModernLine& line);
// The same in place (a piece as read, at most kLineWidth characters, takes the fast way).
void expandTabs(ModernLine& line);

// How many blanks begin the line, counting at most atMost of them (at most
// kLeadingBlanksLimit).
inline constexpr int kLeadingBlanksLimit = 32;
int leadingBlanks(const ModernLine& line, int atMost);

// The man/men endings, the phrase rows, the first '!' and the chance of a '?'. Takes
// exactly one number from random on every call. The table is the one that
// fillModernPhraseTable fills: which rows can occur in a line is found out once, from the
// rows of kModernPhraseRows, and only those rows are searched.
// `starts`, where given, are the line's key starts found with its input block
// (mapModernKeyStarts): the line must be the bytes as read, with no tab expanded.
void modernPhrasePass(ModernLine& line, const ModernPhraseTable& table, RandomSource& random,
                      KeyStarts starts = {});

// Finds where the phrase pass's keys may begin in a whole input block; false where this
// processor has no fast way, and the lines then search their own.
bool mapModernKeyStarts(KeyStartMap& map, const char* block, std::size_t size);

// Openers and hedges before sentences and one lookup per word, as the line is scanned
// from left to right. previousLineBlank decides the capital of a replaced "I".
// Neither pass changes whether a line is blank (isBlankLine): the translator tells that
// from the piece as read.
void modernWordScan(ModernLine& line, const ModernWordTable& words, RandomSource& random,
                    bool previousLineBlank);

// The texts the phrase pass filters for, each with the bit of its index, and the filter.
std::span<const std::string_view> modernFilteredTexts();
const PhrasePrefilter& modernPhraseFilter();

}  // namespace verbalix::detail
