// SPDX-License-Identifier: MIT
// The modern word list and phrase table, filled and upper-cased as a translation does it,
// for code that rewrites single lines outside a translation (tests, benchmarks, fuzzers).
#pragma once

#include <vector>

#include "modern/modern_line.h"
#include "modern/word_list.h"

namespace verbalix::test {

// The kit is built on the core's own names.
using namespace verbalix::detail;

struct ModernLineTables {
    ModernLineTables() {
        fillModernWordList(words);
        words.upperCaseKeys();
        fillModernPhraseTable(phrases);
    }
    std::vector<ModernWordTable::Entry> wordStorage =
        std::vector<ModernWordTable::Entry>(kModernWordCount);
    std::vector<PhrasePair> phraseStorage = std::vector<PhrasePair>(kModernPhraseCount);
    ModernWordTable words{wordStorage};
    ModernPhraseTable phrases{phraseStorage};
};

}  // namespace verbalix::test
