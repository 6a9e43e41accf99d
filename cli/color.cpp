// SPDX-License-Identifier: MIT
#include "cli/color.h"

#include <algorithm>
#include <cstring>

namespace verbalix::detail {
namespace {

// Decides whether a translation is coloured and puts the colour sequences into its text.
// appendColored walks the changes in order, copies the text between them as it is and hands each
// changed piece, with the colour of its kind, to appendInColor. Nothing is kept between calls, so
// output that comes in blocks needs each block's own offset.
std::string_view colorOf(ChangeKind kind) {
    switch (kind) {
        case ChangeKind::replaced:
            return kReplacedColor;
        case ChangeKind::insertedWord:
            return kInsertedWordColor;
        case ChangeKind::insertedLine:
            return kInsertedLineColor;
    }
    return kReplacedColor;
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// text in color, run by run between its line ends.
void appendInColor(std::string_view text, std::string_view color, std::string& to) {
    while (!text.empty()) {
        // For "ab\r\ncd" the first pass colours "ab", copies "\r\n" plain and leaves "cd" to the
        // next.
        const auto lineEnd = std::find_if(text.begin(), text.end(), isLineEnd);
        const auto plainEnd = std::find_if_not(lineEnd, text.end(), isLineEnd);
        // Empty when the text starts with a line end; a colour would then enclose nothing.
        if (lineEnd != text.begin()) {
            to.append(color).append(text.begin(), lineEnd).append(kColorEnd);
        }
        to.append(lineEnd, plainEnd);
        text.remove_prefix(static_cast<std::size_t>(plainEnd - text.begin()));
    }
}

}  // namespace

std::optional<ColorWhen> parseColorWhen(std::string_view text) {
    if (text == "auto") return ColorWhen::automatic;
    if (text == "always") return ColorWhen::always;
    if (text == "never") return ColorWhen::never;
    return std::nullopt;
}

bool colorsOutput(ColorWhen when, const ColorSurroundings& surroundings) {
    if (when != ColorWhen::automatic) return when == ColorWhen::always;
    const bool noColor = surroundings.noColor != nullptr && surroundings.noColor[0] != '\0';
    const bool dumb = surroundings.term != nullptr && std::strcmp(surroundings.term, "dumb") == 0;
    return surroundings.outputIsTerminal && !noColor && !dumb;
}

void appendColored(std::string_view output, std::size_t outputOffset,
                   std::span<const Change> changes, std::string& to) {
    std::size_t at = 0;
    for (const Change& change : changes) {
        // With outputOffset 100, a change at 105 begins at 5 here. Changes must ascend without
        // overlap and lie inside this block, or the unsigned subtractions wrap around.
        const std::size_t begin = change.outputOffset - outputOffset;
        to.append(output.substr(at, begin - at));
        appendInColor(output.substr(begin, change.outputLength), colorOf(change.kind), to);
        at = begin + change.outputLength;
    }
    to.append(output.substr(at));
}

}  // namespace verbalix::detail
