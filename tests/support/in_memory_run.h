// SPDX-License-Identifier: MIT
// One run of the program over in-memory files, for the tests and the fuzz targets alike:
// translations share its RunState, so the random state and the paragraph state carry
// over from one translate() to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "io/run_state.h"
#include "io/text_file.h"
#include "platform/clock.h"
#include "support/fake_memory.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"

// A step of the harness that must not fail did: say which and stop. The fuzzer keeps the
// input that did it, and a test fails with the message.
#define VERBALIX_CHECK(condition, what)                                                       \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", what, __FILE__, __LINE__); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

namespace verbalix::test {

// The kit is built on the core's own names.
using namespace verbalix::detail;

struct InMemoryRun {
    explicit InMemoryRun(TimeOfDay time = {}, std::size_t bufferSize = kDefaultBufferSize,
                         bool lfLineEnds = false, std::uint32_t seed = 0)
        : clock(time), state({faulty, memory, clock}, RunOptions{bufferSize, lfLineEnds, seed}) {}

    // Opens both files as a job does, translates, closes both; the output's bytes. The
    // in-memory files open unless a test made them fail; what the closing left pending
    // is kept in closeStatus.
    std::string translate(const std::string& input, void (*translator)(RunState&)) {
        disk.files["in"] = input;
        openForReading(state, state.inputText, "in");
        openForWriting(state, state.outputText, "out");
        VERBALIX_CHECK(takeIoStatus(state) == 0, "in-memory files open");
        translator(state);
        closeText(state, state.outputText);
        closeText(state, state.inputText);
        closeStatus = takeIoStatus(state);
        return disk.files["out"];
    }

    MemoryFiles disk;
    FaultyFiles faulty{disk};
    FakeMemory memory;
    SettableClock clock;
    RunState state;
    int closeStatus = 0;  // of the last translate()
};

}  // namespace verbalix::test
