// One typical line through the old-fashioned translation, and one word-list lookup.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "oldstyle/old_fashioned_line.h"
#include "oldstyle/word_list.h"
#include "text/random_source.h"

namespace {

using namespace verbalix;

struct BuiltTable {
    BuiltTable() : table(entries) {
        addOldFashionedWordList(table);
        table.upperCaseKeys();
    }
    std::vector<OldFashionedWordEntry> entries{kOldFashionedWordListCapacity};
    OldFashionedWordTable table;
};

constexpr std::string_view kTypicalLine =
    "It was late. You have my word that the strange people will come, and bring gifts!";

void oldFashionedLine(benchmark::State& state) {
    const BuiltTable built;
    RandomSource random;
    bool previousLineBlank = false;
    OldStyleLine line;
    for (auto _ : state) {
        line = kTypicalLine;
        translateOldFashionedLine(line, built.table, random, previousLineBlank);
        benchmark::DoNotOptimize(line.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kTypicalLine.size()));
}
BENCHMARK(oldFashionedLine);

void oldFashionedLookup(benchmark::State& state) {
    const BuiltTable built;
    std::string_view word = "STRANGE";
    for (auto _ : state) {
        benchmark::DoNotOptimize(word);
        benchmark::DoNotOptimize(built.table.lookup(word, kOldFashionedWordListCapacity));
    }
}
BENCHMARK(oldFashionedLookup);

}  // namespace
