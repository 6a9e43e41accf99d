// SPDX-License-Identifier: MIT
// The text-file layer's line writers, which copy a line into the output buffer in whole
// blocks where both have room, against plain writes of the text and the line end.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "io/run_state.h"
#include "io/text_file.h"
#include "platform/clock.h"
#include "support/fake_memory.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"
#include "text/block_copy.h"

namespace verbalix::detail {
namespace {

using test::FaultyFiles;

enum class Kind { line, piece, text };
struct Write {
    Kind kind;
    std::string text;
};

struct Outcome {
    std::string bytes;
    int writes = 0;
    std::vector<bool> failed;  // ioFailed after each write of a line or piece
    int status = 0;
    bool operator==(const Outcome&) const = default;
};

// Runs the writes with the line writers (fast) or with writeOutput and endOutputLine
// (plain), through lines of width W made on the heap, so that a read past the line's
// buffer is one past its allocation; the failWrite-th write fails.
template <int W>
Outcome run(const std::vector<Write>& writes, std::size_t bufferSize, bool lf, bool fast,
            int failWrite) {
    test::MemoryFiles disk;
    FaultyFiles files(disk);
    if (failWrite > 0) files.failCall(FaultyFiles::Call::write, failWrite, ENOSPC);
    test::FakeMemory memory;
    SettableClock clock{TimeOfDay{}};
    RunState state({files, memory, clock}, RunOptions{bufferSize, lf, 0});
    openForWriting(state, state.outputText, "out");
    Outcome outcome;
    for (const Write& w : writes) {
        auto line = std::make_unique<LineString<W>>(w.text);
        if (w.kind == Kind::text) {
            writeOutput(state, line->view());
            continue;
        }
        if (!fast) {
            writeOutput(state, line->view());
            if (w.kind == Kind::line) endOutputLine(state);
            recordIoOutcome(state);
        } else if (w.kind == Kind::line) {
            writeLineAndEnd(state, *line);
        } else {
            writeLinePiece(state, *line);
        }
        EXPECT_EQ(*line, w.text.substr(0, W)) << "the line's own text changed";
        outcome.failed.push_back(state.ioFailed);
    }
    closeText(state, state.outputText);
    outcome.status = takeIoStatus(state);
    outcome.bytes = disk.files["out"];
    outcome.writes = files.calls(FaultyFiles::Call::write);
    return outcome;
}

std::vector<Write> randomWrites(std::mt19937& random, int maxLength) {
    std::vector<Write> writes;
    for (int n = static_cast<int>(random() % 60); n > 0; --n) {
        const auto kind = static_cast<unsigned>(random() % 6);
        std::string text(random() % static_cast<unsigned>(maxLength + 1), ' ');
        for (char& c : text) c = static_cast<char>('a' + random() % 26);
        writes.push_back({kind == 0 ? Kind::piece : kind == 1 ? Kind::text : Kind::line, text});
    }
    return writes;
}

template <int W>
void expectSameAsPlainWrites(unsigned seed) {
    std::mt19937 random(seed);
    for (int round = 0; round < 40; ++round) {
        const std::vector<Write> writes = randomWrites(random, W + 2);
        for (std::size_t bufferSize : {1, 2, 127, 128, 129, 256, 300, 65536}) {
            for (const bool lf : {false, true}) {
                const int failWrite = round % 4 == 0 ? static_cast<int>(random() % 4) + 1 : 0;
                ASSERT_EQ(run<W>(writes, bufferSize, lf, true, failWrite),
                          run<W>(writes, bufferSize, lf, false, failWrite))
                    << "width " << W << ", buffer " << bufferSize << ", round " << round;
            }
        }
    }
}

// Widths at, below and above the block size, where the line end and the block copy only
// just fit or do not, and the widths of the translators' lines.
TEST(LineWriter, GivesTheBytesWritesAndOutcomesOfPlainWrites) {
    constexpr int kBlock = static_cast<int>(kCopyBlock);
    expectSameAsPlainWrites<8>(1);
    expectSameAsPlainWrites<kBlock - 1>(2);
    expectSameAsPlainWrites<kBlock>(3);
    expectSameAsPlainWrites<kBlock + 2>(4);
    expectSameAsPlainWrites<2 * kBlock>(5);
    expectSameAsPlainWrites<1000>(6);
}

}  // namespace
}  // namespace verbalix::detail
