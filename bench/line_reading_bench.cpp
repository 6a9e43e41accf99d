// SPDX-License-Identifier: MIT
// Reading lines through the text-file layer from a 1 MB text in memory.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "io/run_state.h"
#include "io/text_file.h"
#include "platform/clock.h"
#include "support/fake_memory.h"
#include "support/memory_files.h"

namespace {

using namespace verbalix;
using namespace verbalix::detail;

// The size is tested before each line is added, so the text ends with a whole line and its line
// end, and overshoots 1000000 bytes by less than one line.
std::string prose(bool crlf) {
    static constexpr const char* kLines[] = {
        "It was late. You have my word that the strange people will come, and bring gifts!",
        "The chairman said it was a bad idea.",
        "",
        "    Indented, with a tab\there and there, as text files have them now and then.",
    };
    std::string text;
    for (int i = 0; text.size() < 1000000; ++i) {
        text += kLines[i % 4];
        text += crlf ? "\r\n" : "\n";
    }
    return text;
}

void readAllLines(benchmark::State& state, bool crlf) {
    test::MemoryFiles files;
    test::FakeMemory memory;
    SettableClock clock{TimeOfDay{}};
    files.files["in"] = prose(crlf);
    // Measured from the text itself, as its size is not exactly 1000000 and differs between the
    // two kinds of line end.
    const auto bytes = static_cast<std::int64_t>(files.files["in"].size());
    for (auto _ : state) {
        // A new RunState for each iteration lets the reading start again from the first line;
        // making it, opening and closing are timed along with the lines.
        RunState run({files, memory, clock});
        openForReading(run, run.inputText, "in");
        Line line;
        while (!inputAtEnd(run)) {
            readInputLine(run, line);
            // Keeps the compiler from treating the line as unused.
            benchmark::DoNotOptimize(line.data());
        }
        closeText(run, run.inputText);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void lineReadingCrLf(benchmark::State& state) { readAllLines(state, true); }
void lineReadingLf(benchmark::State& state) { readAllLines(state, false); }
BENCHMARK(lineReadingCrLf);
BENCHMARK(lineReadingLf);

}  // namespace
