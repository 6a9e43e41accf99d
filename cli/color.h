// SPDX-License-Identifier: MIT
// --color: whether a translation written to standard output is coloured, and how its
// changes are coloured. Apart from the option parser, so that any parser can use it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <verbalix/verbalix.hpp>

namespace verbalix::detail {

enum class ColorWhen { automatic, always, never };

// "auto", "always" or "never", as --color=WHEN takes them; nothing else.
std::optional<ColorWhen> parseColorWhen(std::string_view text);

// What colouring depends on besides the option: whether standard output is a terminal and
// the environment's NO_COLOR and TERM (nullptr when unset).
struct ColorSurroundings {
    bool outputIsTerminal = false;
    const char* noColor = nullptr;
    const char* term = nullptr;
};

// always colours in any case; auto only onto a terminal, and not when NO_COLOR is set to
// anything but the empty string or TERM is "dumb".
bool colorsOutput(ColorWhen when, const ColorSurroundings& surroundings);

// The SGR sequences of the three kinds of change, and the one that ends each.
inline constexpr std::string_view kReplacedColor = "\x1b[33m";      // yellow
inline constexpr std::string_view kInsertedWordColor = "\x1b[32m";  // green
inline constexpr std::string_view kInsertedLineColor = "\x1b[2m";   // dim
inline constexpr std::string_view kColorEnd = "\x1b[0m";

// Appends output, which starts at outputOffset of the whole output, to `to` with each
// change's text in its colour. Line ends stay outside the colour, so that no line holds
// a colour over into the next: a change of line ends only is not coloured at all.
void appendColored(std::string_view output, std::size_t outputOffset,
                   std::span<const Change> changes, std::string& to);

}  // namespace verbalix::detail
