// SPDX-License-Identifier: MIT
// The old-fashioned translation of one line, its phrase pass and its word lookup, each
// beside the straightforward algorithm it replaced.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "fast_paths/reference_old_lines.h"
#include "fast_paths/reference_word_lookup.h"
#include "oldstyle/old_fashioned_line.h"
#include "oldstyle/word_list.h"
#include "oldstyle/word_list_index.h"
#include "text/characters.h"
#include "text/random_source.h"

namespace {

using namespace verbalix;
using namespace verbalix::detail;

// The member order matters: members are initialised in the order declared, and the constructor
// hands entries to table, so entries must come first.
struct BuiltTable {
    BuiltTable() : table(entries) {
        // Filling comes before upper-casing, which can only work on keys already there. The
        // reference lookup below passes upper-case words, so the keys have to be in the same case.
        fillOldFashionedWordList(table);
        table.upperCaseKeys();
    }
    std::vector<OldFashionedWordTable::Entry> entries{kOldFashionedWordCount};
    OldFashionedWordTable table;
};

constexpr std::string_view kTypicalLine =
    "It was late. You have my word that the strange people will come, and bring gifts!";

// Words as text has them: most are in no list, some are.
constexpr std::array<std::string_view, 16> kWords{
    "the", "STRANGE", "people",    "said", "you", "would",    "window", "bring",
    "has", "quickly", "Therefore", "and",  "of",  "mountain", "knows",  "a"};

// The caller gives the bytes of one iteration; the total is that times the iterations run.
void setProcessed(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes));
}

template <bool kFast>
void oldFashionedLine(benchmark::State& state) {
    const BuiltTable built;
    RandomSource random;
    // Declared outside the loop, as random is, so neither is set afresh between iterations.
    bool previousLineBlank = false;
    auto line = std::make_unique<OldFashionedLine>();
    // Each iteration starts from the typical line again, as the translation changes it in place
    // and its own output would be different input for the next one.
    for (auto _ : state) {
        *line = kTypicalLine;
        if constexpr (kFast) {
            translateOldFashionedLine(*line, built.table, random, previousLineBlank);
        } else {
            reference::oldLine(*line, built.table, random, previousLineBlank);
        }
        benchmark::DoNotOptimize(line->data());
    }
    setProcessed(state, kTypicalLine.size());
}
BENCHMARK(oldFashionedLine<true>)->Name("oldFashionedLine");
BENCHMARK(oldFashionedLine<false>)->Name("oldFashionedLine/reference");

template <bool kFast>
void oldFashionedPhrasePass(benchmark::State& state) {
    // The phrase pass takes nothing but the line, so no word table or random source is set up
    // here.
    auto line = std::make_unique<OldFashionedLine>();
    for (auto _ : state) {
        *line = kTypicalLine;
        if constexpr (kFast) {
            oldFashionedPhrasePass(*line);
        } else {
            reference::oldPhrases(*line);
        }
        // The pointer handed over makes the rewritten bytes observable, so the pass cannot be
        // optimised away.
        benchmark::DoNotOptimize(line->data());
    }
    setProcessed(state, kTypicalLine.size());
}
BENCHMARK(oldFashionedPhrasePass<true>)->Name("oldFashionedPhrasePass");
BENCHMARK(oldFashionedPhrasePass<false>)->Name("oldFashionedPhrasePass/reference");

// Sixteen words per iteration, each read from a line so that the index may read past it.
template <bool kFast>
void oldFashionedLookup(benchmark::State& state) {
    // Used by the reference branch only; the fast branch searches kOldFashionedWordIndex.
    const BuiltTable built;
    // The lines are held by value, and the vector may move them while it grows. That does no harm,
    // as their data is asked for only in the loop below, when the vector is complete.
    std::vector<OldFashionedLine> lines;
    for (std::string_view word : kWords) lines.emplace_back(word);
    for (auto _ : state) {
        for (const OldFashionedLine& line : lines) {
            if constexpr (kFast) {
                // The word goes in as written, in mixed case, with its length; no key is prepared
                // first.
                benchmark::DoNotOptimize(
                    kOldFashionedWordIndex.findScanned(line.data(), line.length()));
            } else {
                // The table's keys are in upper case, so "quickly" has to become "QUICKLY" before
                // the search. The conversion is timed as part of the reference's lookup.
                const Line key = upperCaseText(line.view());
                benchmark::DoNotOptimize(
                    reference::lookup(built.table, key.view(), kOldFashionedWordCount));
            }
        }
    }
    // Counted in words, not bytes, as the words differ in length: 16 for each iteration.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWords.size());
}
BENCHMARK(oldFashionedLookup<true>)->Name("oldFashionedLookup");
BENCHMARK(oldFashionedLookup<false>)->Name("oldFashionedLookup/reference");

}  // namespace
