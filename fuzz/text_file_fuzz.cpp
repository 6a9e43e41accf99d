// SPDX-License-Identifier: MIT
// The text-file layer's line reading over arbitrary bytes: every byte before the first
// Ctrl-Z comes back, in order, as line content or as the line end it was read as.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"

namespace verbalix::fuzz {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr char kCtrlZ = 26;

bool stopsLine(char c) { return c == kCarriageReturn || c == kLineFeed || c == kCtrlZ; }

std::vector<std::string> readLines(const std::string& text, std::size_t bufferSize) {
    FuzzRun run(FuzzInput{0, {}, text}, bufferSize);
    RunState& state = run.state;
    openForReading(state, state.inputText, "in");
    std::vector<std::string> lines;
    Line line;
    while (!inputAtEnd(state)) {
        VERBALIX_FUZZ_CHECK(lines.size() <= text.size(), "every line takes at least a byte");
        readInputLine(state, line);
        lines.emplace_back(line.view());
    }
    closeText(state, state.inputText);
    VERBALIX_FUZZ_CHECK(takeIoStatus(state) == 0, "in-memory reading never fails");
    return lines;
}

// Walks the input along the lines: each line must be the next bytes, followed by the line
// end it stopped at (CR, CR LF or LF), or by nothing when a long line was broken.
void checkNothingLost(std::string_view text, const std::vector<std::string>& lines) {
    const std::size_t end = std::min(text.find(kCtrlZ), text.size());
    std::size_t at = 0;
    for (const std::string& line : lines) {
        VERBALIX_FUZZ_CHECK(line.size() <= kLineWidth, "a line fits its 255 characters");
        VERBALIX_FUZZ_CHECK(text.substr(at, line.size()) == line, "a line is the next bytes");
        for (char c : line) VERBALIX_FUZZ_CHECK(!stopsLine(c), "no line end inside a line");
        at += line.size();
        VERBALIX_FUZZ_CHECK(at <= end, "no line reaches past the first Ctrl-Z");
        if (at == end) continue;
        if (text[at] == kCarriageReturn) {
            ++at;
            if (at < end && text[at] == kLineFeed) ++at;
        } else if (text[at] == kLineFeed) {
            ++at;
        } else {
            // Broken without a line end: only a full line, or one ended by a blank or tab.
            VERBALIX_FUZZ_CHECK(!line.empty(), "a broken line is not empty");
            VERBALIX_FUZZ_CHECK(
                line.size() == kLineWidth || line.back() == ' ' || line.back() == '\t',
                "a line is broken only after a blank or at 255");
        }
    }
    VERBALIX_FUZZ_CHECK(at == end, "the lines cover the input up to the first Ctrl-Z");
}

}  // namespace
}  // namespace verbalix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace verbalix::fuzz;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = readLines(text, 1);
    checkNothingLost(text, lines);
    for (std::size_t bufferSize : {std::size_t{3}, std::size_t{65536}}) {
        VERBALIX_FUZZ_CHECK(readLines(text, bufferSize) == lines,
                            "same lines at every buffer size");
    }
    return 0;
}
