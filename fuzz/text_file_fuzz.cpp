// SPDX-License-Identifier: MIT
// The text-file layer's line reading over arbitrary bytes: every byte before the first
// Ctrl-Z comes back, in order, as line content or as the line end it was read as, and a
// long line's pieces break only where the rules allow.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"

namespace verbalix::detail::fuzz {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kCtrlZ = 26;

bool stopsLine(char c) { return c == kCarriageReturn || c == kLineFeed || c == kCtrlZ; }

struct Piece {
    std::string text;
    bool goesOn;
    friend bool operator==(const Piece&, const Piece&) = default;
};

std::vector<Piece> readPieces(const std::string& text, std::size_t bufferSize) {
    FuzzRun run(FuzzInput{0, {}, text}, bufferSize);
    RunState& state = run.state;
    openForReading(state, state.inputText, "in");
    std::vector<Piece> pieces;
    Line line;
    while (!inputAtEnd(state)) {
        VERBALIX_FUZZ_CHECK(pieces.size() <= text.size(), "every piece takes at least a byte");
        const LinePiece piece = readInputLine(state, line);
        pieces.push_back({std::string(line.view()), piece == LinePiece::more});
    }
    closeText(state, state.inputText);
    VERBALIX_FUZZ_CHECK(takeIoStatus(state) == 0, "in-memory reading never fails");
    return pieces;
}

// The first byte of a UTF-8 character of more than one byte, and how many bytes it has.
int utf8Length(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

// A piece broken without a blank is 255 bytes, or fewer by the first bytes of a UTF-8
// character that the rest of the line completes past 255 (or would, were it valid).
bool brokenAtTheWidth(std::string_view line, std::string_view after) {
    const std::size_t moved = kLineWidth - line.size();
    if (moved == 0) return true;
    if (moved > 3 || after.size() < moved) return false;
    const auto lead = static_cast<unsigned char>(after[0]);
    for (std::size_t i = 1; i < moved; ++i) {
        if ((static_cast<unsigned char>(after[i]) & 0xC0) != 0x80) return false;
    }
    return static_cast<std::size_t>(utf8Length(lead)) > moved;
}

// Walks the input along the pieces: each must be the next bytes, followed by the line end
// it stopped at (CR, CR LF or LF) and then the last of its line, or by nothing when the
// line goes on, where it was broken after a blank or tab or at the width.
void checkNothingLost(std::string_view text, const std::vector<Piece>& pieces) {
    const std::size_t end = std::min(text.find(kCtrlZ), text.size());
    std::size_t at = 0;
    for (const Piece& piece : pieces) {
        const std::string& line = piece.text;
        VERBALIX_FUZZ_CHECK(line.size() <= kLineWidth, "a piece fits its 255 characters");
        VERBALIX_FUZZ_CHECK(text.substr(at, line.size()) == line, "a piece is the next bytes");
        for (char c : line) VERBALIX_FUZZ_CHECK(!stopsLine(c), "no line end inside a piece");
        at += line.size();
        VERBALIX_FUZZ_CHECK(at <= end, "no piece reaches past the first Ctrl-Z");
        if (at == end) {
            VERBALIX_FUZZ_CHECK(!piece.goesOn, "the line of the last piece ends there");
            continue;
        }
        if (text[at] == kCarriageReturn || text[at] == kLineFeed) {
            VERBALIX_FUZZ_CHECK(!piece.goesOn, "a piece before a line end is its line's last");
            if (text[at++] == kCarriageReturn && at < end && text[at] == kLineFeed) ++at;
            continue;
        }
        VERBALIX_FUZZ_CHECK(piece.goesOn, "a piece without a line end after it goes on");
        VERBALIX_FUZZ_CHECK(!line.empty(), "a broken piece is not empty");
        const bool afterBlank = line.back() == ' ' || line.back() == '\t';
        VERBALIX_FUZZ_CHECK(
            afterBlank || (line.find_first_of(" \t") == std::string::npos &&
                           brokenAtTheWidth(line, text.substr(at, end - at))),
            "a piece is broken after its last blank or tab, or at 255 before a character");
    }
    VERBALIX_FUZZ_CHECK(at == end, "the pieces cover the input up to the first Ctrl-Z");
}

}  // namespace
}  // namespace verbalix::detail::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbalix::detail::fuzz;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<Piece> pieces = readPieces(text, 1);
    checkNothingLost(text, pieces);
    for (std::size_t bufferSize : {std::size_t{3}, std::size_t{65536}}) {
        VERBALIX_FUZZ_CHECK(readPieces(text, bufferSize) == pieces,
                            "same pieces at every buffer size");
    }
    return 0;
}
