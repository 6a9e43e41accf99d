// SPDX-License-Identifier: MIT
// The text-file layer's line reader against the reader that takes one character at a
// time, at several buffer sizes, on arbitrary bytes: the same pieces, and the same answer
// whether each one's line goes on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fast_paths/reference_line_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbalix;
    const fuzz::FuzzInput input{0, {}, std::string(reinterpret_cast<const char*>(data), size)};
    const std::vector<reference::Piece> expected = reference::referencePieces(input.text);
    for (std::size_t bufferSize : {1, 3, 16, 65536}) {
        fuzz::FuzzRun run(input, bufferSize);
        RunState& state = run.state;
        openForReading(state, state.inputText, "in");
        std::vector<reference::Piece> pieces;
        Line line;
        while (!inputAtEnd(state) && pieces.size() <= expected.size()) {
            const LinePiece piece = readInputLine(state, line);
            pieces.push_back({line.str(), piece == LinePiece::more});
        }
        VERBALIX_FUZZ_CHECK(takeIoStatus(state) == 0, "reading from memory failed");
        VERBALIX_FUZZ_CHECK(pieces == expected,
                            "pieces differ from the character-by-character reader");
        closeText(state, state.inputText);
    }
    return 0;
}
