// SPDX-License-Identifier: MIT
// The text-file layer's line reader against the reader that takes one character at a
// time, at several buffer sizes, on arbitrary bytes: the same pieces, and the same answer
// whether each one's line goes on; read also by the reader that tells whether a piece may
// hold a tab, which must hold none where it says so.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fast_paths/reference_line_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbalix;
    using namespace verbalix::detail;
    const fuzz::FuzzInput input{0, {}, std::string(reinterpret_cast<const char*>(data), size)};
    const std::vector<reference::Piece> expected = reference::referencePieces(input.text);
    for (int round = 0; round < 8; ++round) {
        const std::size_t bufferSize = std::array<std::size_t, 4>{1, 3, 16, 65536}[round % 4];
        const bool noteTabs = round >= 4;
        fuzz::FuzzRun run(input, bufferSize);
        RunState& state = run.state;
        openForReading(state, state.inputText, "in");
        std::vector<reference::Piece> pieces;
        Line line;
        while (!inputAtEnd(state) && pieces.size() <= expected.size()) {
            bool mayHoldTab = true;
            const LinePiece piece =
                noteTabs ? readInputLine(state, line, mayHoldTab) : readInputLine(state, line);
            VERBALIX_FUZZ_CHECK(mayHoldTab || line.view().find('\t') == std::string_view::npos,
                                "a piece said to hold no tab holds one");
            pieces.push_back({line.str(), piece == LinePiece::more});
        }
        VERBALIX_FUZZ_CHECK(takeIoStatus(state) == 0, "reading from memory failed");
        VERBALIX_FUZZ_CHECK(pieces == expected,
                            "pieces differ from the character-by-character reader");
        closeText(state, state.inputText);
    }
    return 0;
}
