// SPDX-License-Identifier: MIT
// The modern rewrite of one line, its phrase pass and its word lookup, each beside the
// straightforward algorithm it replaced.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fast_paths/reference_modern_lines.h"
#include "fast_paths/reference_word_lookup.h"
#include "modern/modern_line.h"
#include "modern/modern_translator.h"
#include "modern/word_list.h"
#include "modern/word_list_index.h"
#include "support/modern_line_tables.h"
#include "text/characters.h"
#include "text/random_source.h"

namespace {

using namespace verbalix;
using namespace verbalix::detail;

using ModernTables = test::ModernLineTables;

constexpr std::string_view kTypicalLine =
    "The chairman said it was a bad idea. I think the old joke is in fact terrible!";

constexpr std::array<std::string_view, 16> kWords{
    "the",   "Chairman", "said", "it",   "was",      "bad",    "idea",   "I",
    "think", "old",      "joke", "deaf", "terrible", "window", "people", "a"};

// Counts the bytes of the line as given, not as rewritten, so that both algorithms are measured
// against the same amount of text.
void setProcessed(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kTypicalLine.size()));
}

// Both algorithms share one body: kFast picks the branch at compile time, so the timed loop holds
// no test for it and the set-up is the same.
template <bool kFast>
void modernPhrasePassLine(benchmark::State& state) {
    // Built before the loop, so that filling the tables is not timed.
    const ModernTables tables;
    RandomSource random;
    auto line = std::make_unique<ModernLine>();
    // The pass rewrites the line in place, so each iteration first puts the typical line back;
    // otherwise the second one would work on text already rewritten. That copy is timed in both
    // variants.
    for (auto _ : state) {
        *line = kTypicalLine;
        if constexpr (kFast) {
            modernPhrasePass(*line, tables.phrases, random);
        } else {
            reference::modernPhrases(*line, tables.phrases, random);
        }
        // Makes the rewritten text count as used, or the compiler could drop work whose result
        // nobody reads.
        benchmark::DoNotOptimize(line->data());
    }
    setProcessed(state);
}
BENCHMARK(modernPhrasePassLine<true>)->Name("modernPhrasePassLine");
BENCHMARK(modernPhrasePassLine<false>)->Name("modernPhrasePassLine/reference");

template <bool kFast>
void modernWholeLine(benchmark::State& state) {
    const ModernTables tables;
    RandomSource random;
    auto line = std::make_unique<ModernLine>();
    for (auto _ : state) {
        if constexpr (kFast) {
            // Takes the source line and writes the expanded text into *line, so this branch needs
            // no assignment first. The reference expands in place and has to be given the text
            // beforehand.
            expandTabs(Line(kTypicalLine), *line);
            // Both branches keep the same order, tabs, phrases, words: the word scan sees the text
            // that the phrase pass left.
            modernPhrasePass(*line, tables.phrases, random);
            modernWordScan(*line, tables.words, random, false);
        } else {
            *line = kTypicalLine;
            reference::expandTabs(*line);
            reference::modernPhrases(*line, tables.phrases, random);
            reference::modernWords(*line, tables.words, random, false);
        }
        benchmark::DoNotOptimize(line->data());
    }
    setProcessed(state);
}
// The explicit names replace the template spelling and set the reference beside its counterpart in
// the report.
BENCHMARK(modernWholeLine<true>)->Name("modernWholeLine");
BENCHMARK(modernWholeLine<false>)->Name("modernWholeLine/reference");

// Sixteen words per iteration, each read from a line so that the index may read past it.
template <bool kFast>
void modernLookup(benchmark::State& state) {
    // Only the reference branch searches these tables; the fast one asks kModernWordIndex.
    const ModernTables tables;
    std::vector<std::unique_ptr<ModernLine>> lines;
    for (std::string_view word : kWords) lines.push_back(std::make_unique<ModernLine>(word));
    for (auto _ : state) {
        for (const auto& line : lines) {
            if constexpr (kFast) {
                benchmark::DoNotOptimize(
                    kModernWordIndex.findScanned(line->data(), line->length()));
            } else {
                // The reference needs an upper-case key, so "Chairman" is looked up as "CHAIRMAN".
                // Making that copy is part of its cost and stays inside the timed loop.
                const Line key = upperCaseText(line->view());
                benchmark::DoNotOptimize(
                    reference::lookup(tables.words, key.view(), kModernWordCount));
            }
        }
    }
    // An item is one word looked up: 1000 iterations count as 16000 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWords.size());
}
BENCHMARK(modernLookup<true>)->Name("modernLookup");
BENCHMARK(modernLookup<false>)->Name("modernLookup/reference");

}  // namespace
