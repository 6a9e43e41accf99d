// SPDX-License-Identifier: MIT
// One run of the program over in-memory files: translations share its RunState, so the
// random state and the paragraph state carry over from one translate() to the next.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "job/run_state.h"
#include "job/text_file.h"
#include "platform/clock.h"
#include "support/fake_memory.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"

namespace verbalix::test {

struct InMemoryRun {
    explicit InMemoryRun(TimeOfDay time = {}, std::size_t bufferSize = kDefaultBufferSize)
        : clock(time), state({faulty, memory, clock}, RunOptions{bufferSize}) {}

    // Opens both files as a job does, translates, closes both; the output's bytes.
    std::string translate(const std::string& input, void (*translator)(RunState&)) {
        disk.files["in"] = input;
        openForReading(state, state.inputText, "in");
        openForWriting(state, state.outputText, "out");
        EXPECT_EQ(takeIoStatus(state), 0);
        translator(state);
        closeText(state, state.outputText);
        closeText(state, state.inputText);
        takeIoStatus(state);
        return disk.files["out"];
    }

    MemoryFiles disk;
    FaultyFiles faulty{disk};
    FakeMemory memory;
    FixedClock clock;
    RunState state;
};

}  // namespace verbalix::test
