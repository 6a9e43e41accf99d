// SPDX-License-Identifier: MIT
// The text-file layer's line reader against the reader that takes one character at a
// time, at several buffer sizes, on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "speed/reference_line_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbalix;
    const fuzz::FuzzInput input{0, {}, std::string(reinterpret_cast<const char*>(data), size)};
    const std::vector<std::string> expected = reference::referenceLines(input.text);
    for (std::size_t bufferSize : {1, 3, 16, 65536}) {
        fuzz::FuzzRun run(input, bufferSize);
        RunState& state = run.state;
        openForReading(state, state.inputText, "in");
        std::vector<std::string> lines;
        Line line;
        while (!inputAtEnd(state) && lines.size() <= expected.size()) {
            readInputLine(state, line);
            lines.push_back(line.str());
        }
        VERBALIX_FUZZ_CHECK(takeIoStatus(state) == 0, "reading from memory failed");
        VERBALIX_FUZZ_CHECK(lines == expected,
                            "lines differ from the character-by-character reader");
        closeText(state, state.inputText);
    }
    return 0;
}
