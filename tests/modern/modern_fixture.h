// SPDX-License-Identifier: MIT
// Helpers of the modern tests: filled tables for line-level tests, random states chosen
// for the draws a case needs, and whole translations over in-memory files.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/run_state.h"
#include "io/text_file.h"
#include "modern/modern_line.h"
#include "modern/modern_translator.h"
#include "modern/word_list.h"
#include "support/draws.h"
#include "support/fake_memory.h"
#include "support/faulty_files.h"
#include "support/files.h"
#include "support/in_memory_run.h"
#include "support/memory_files.h"
#include "support/modern_line_tables.h"
#include "support/test_texts.h"

namespace verbalix::test {

// The kit is built on the core's own names.
using namespace verbalix::detail;

// Shorthands for the chances the translator draws.
inline constexpr Draw kKeepFullStop{100, 30, 100};  // phrase pass leaves the '.'
inline constexpr Draw kMakeQuestion{100, 0, 30};    // phrase pass makes it '?'
inline constexpr Draw kTake{100, 0, 9};             // an opener test succeeds
inline constexpr Draw kPass{100, 9, 100};           // an opener test fails
inline constexpr Draw kHedge{100, 0, 60};           // the fourth draw gives a hedge
inline constexpr Draw kNoHedge{100, 60, 100};
inline constexpr Draw hedgeNumber(unsigned k) { return {15, k - 1, k}; }

using LineTables = test::ModernLineTables;

// One line through tab expansion, the phrase pass and the word scan.
inline std::string rewriteLine(const LineTables& tables, std::string_view input,
                               RandomSource& random, bool previousLineBlank = false) {
    auto line = std::make_unique<ModernLine>();
    expandTabs(Line(input), *line);
    modernPhrasePass(*line, tables.phrases, random);
    modernWordScan(*line, tables.words, random, previousLineBlank);
    return line->str();
}

// A run of the program over in-memory files whose translations are modern by default.
struct ModernRun : InMemoryRun {
    explicit ModernRun(TimeOfDay time, std::size_t bufferSize = kDefaultBufferSize)
        : InMemoryRun(time, bufferSize) {}

    std::string translate(const std::string& input,
                          void (*translator)(RunState&) = &modernTranslator) {
        return InMemoryRun::translate(input, translator);
    }
};

}  // namespace verbalix::test
