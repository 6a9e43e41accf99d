// SPDX-License-Identifier: MIT
// What the fuzz targets share: a fuzz input split into run settings and text, whole
// translations over in-memory files, and checks that end the run loudly when they fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "job/run_state.h"
#include "job/text_file.h"
#include "platform/clock.h"
#include "support/fake_memory.h"
#include "support/memory_files.h"

namespace verbalix::fuzz {

// A broken invariant is a finding: say which and stop, so that the fuzzer keeps the input.
#define VERBALIX_FUZZ_CHECK(condition, what)                                                  \
    do {                                                                                      \
        if (!(condition)) {                                                                   \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", what, __FILE__, __LINE__); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

// The first eight bytes choose the run: the random state at program start (four bytes,
// low first) and the time of day a modern translation seeds from. The rest is the file.
struct FuzzInput {
    std::uint32_t seed = 0;
    TimeOfDay clock;
    std::string text;
};

inline FuzzInput splitInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t header[8] = {};
    const std::size_t taken = size < 8 ? size : 8;
    for (std::size_t i = 0; i < taken; ++i) header[i] = data[i];
    FuzzInput input;
    input.seed =
        static_cast<std::uint32_t>(header[0]) | static_cast<std::uint32_t>(header[1]) << 8 |
        static_cast<std::uint32_t>(header[2]) << 16 | static_cast<std::uint32_t>(header[3]) << 24;
    input.clock = {header[4] % 24, header[5] % 60, header[6] % 60, header[7] % 100};
    input.text.assign(reinterpret_cast<const char*>(data) + taken, size - taken);
    return input;
}

// One program run over in-memory files.
struct FuzzRun {
    FuzzRun(const FuzzInput& input, std::size_t bufferSize, bool lfLineEnds = false)
        : clock(input.clock),
          state({files, memory, clock}, RunOptions{bufferSize, lfLineEnds, input.seed}) {
        files.files["in"] = input.text;
    }

    // One translation of the input as a job runs it: both files open, the translator,
    // both closed. Every failure here would be ours: the files cannot fail.
    std::string translate(void (*translator)(RunState&)) {
        openForReading(state, state.inputText, "in");
        openForWriting(state, state.outputText, "out");
        VERBALIX_FUZZ_CHECK(takeIoStatus(state) == 0, "in-memory files open");
        translator(state);
        closeText(state, state.outputText);
        closeText(state, state.inputText);
        VERBALIX_FUZZ_CHECK(takeIoStatus(state) == 0, "no status left pending");
        VERBALIX_FUZZ_CHECK(!state.ioFailed, "no I/O failure reported");
        VERBALIX_FUZZ_CHECK(!state.outOfMemory, "no memory failure reported");
        VERBALIX_FUZZ_CHECK(memory.held() == 0, "every table released");
        VERBALIX_FUZZ_CHECK(files.openCount() == 0, "both files closed");
        return files.files["out"];
    }

    testing::MemoryFiles files;
    testing::FakeMemory memory;
    FixedClock clock;
    RunState state;
};

// Every line of a translation ends in CR LF, and neither byte appears on its own: a CR
// or LF of the input always ends a line, so none can pass through. Ctrl-Z ends the input
// and never reaches the output.
inline void checkCrLfLines(std::string_view output) {
    VERBALIX_FUZZ_CHECK(output.size() >= 2 && output.substr(output.size() - 2) == "\r\n",
                        "output ends with a line end");
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output[i] == '\r') {
            VERBALIX_FUZZ_CHECK(i + 1 < output.size() && output[i + 1] == '\n', "CR then LF");
        } else if (output[i] == '\n') {
            VERBALIX_FUZZ_CHECK(i > 0 && output[i - 1] == '\r', "LF after CR");
        }
        VERBALIX_FUZZ_CHECK(output[i] != 26, "no Ctrl-Z in the output");
    }
}

// The CR LF translation with every line end written as LF instead.
inline std::string withLfLineEnds(std::string_view crLf) {
    std::string lf;
    lf.reserve(crLf.size());
    for (char c : crLf) {
        if (c != '\r') lf.push_back(c);
    }
    return lf;
}

// A translation checked as every target wants it: CR LF lines, the same bytes whatever
// the buffer size, and the same text with LF line ends under --lf.
inline std::string checkedTranslation(const FuzzInput& input, void (*translator)(RunState&)) {
    FuzzRun byteWise(input, 1);
    const std::string output = byteWise.translate(translator);
    checkCrLfLines(output);
    FuzzRun blockWise(input, kDefaultBufferSize);
    VERBALIX_FUZZ_CHECK(blockWise.translate(translator) == output,
                        "same output at buffer sizes 1 and 65536");
    FuzzRun lf(input, kDefaultBufferSize, true);
    VERBALIX_FUZZ_CHECK(lf.translate(translator) == withLfLineEnds(output),
                        "--lf changes only the line ends");
    return output;
}

}  // namespace verbalix::fuzz
