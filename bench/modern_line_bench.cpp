// One typical line through the modern phrase pass and through the whole modern rewrite,
// and one word-list lookup.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "modern/modern_translator.h"
#include "modern/phrase_pass.h"
#include "modern/word_list.h"
#include "text/random_source.h"

namespace {

using namespace verbalix;

struct ModernTables {
    ModernTables() {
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

constexpr std::string_view kTypicalLine =
    "The chairman said it was a bad idea. I think the old joke is in fact terrible!";

void setProcessed(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kTypicalLine.size()));
}

void modernPhrasePassLine(benchmark::State& state) {
    const ModernTables tables;
    RandomSource random;
    auto line = std::make_unique<ModernLine>();
    for (auto _ : state) {
        *line = kTypicalLine;
        modernPhrasePass(*line, tables.phrases, random);
        benchmark::DoNotOptimize(line->data());
    }
    setProcessed(state);
}
BENCHMARK(modernPhrasePassLine);

void modernWholeLine(benchmark::State& state) {
    const ModernTables tables;
    RandomSource random;
    auto line = std::make_unique<ModernLine>();
    for (auto _ : state) {
        *line = kTypicalLine;
        expandTabs(*line);
        modernPhrasePass(*line, tables.phrases, random);
        modernWordScan(*line, tables.words, random, false);
        benchmark::DoNotOptimize(line->data());
    }
    setProcessed(state);
}
BENCHMARK(modernWholeLine);

void modernLookup(benchmark::State& state) {
    const ModernTables tables;
    std::string_view word = "TERRIBLE";
    for (auto _ : state) {
        benchmark::DoNotOptimize(word);
        benchmark::DoNotOptimize(tables.words.lookup(word, kModernWordCount));
    }
}
BENCHMARK(modernLookup);

}  // namespace
