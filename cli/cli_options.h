// SPDX-License-Identifier: MIT
// What verbalix-cli was asked to do, read from its command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <verbalix/verbalix.hpp>

#include "cli/color.h"

namespace verbalix::detail {

// The status verbalix-cli ends with.
enum class ExitStatus {
    success = 0,
    failure = 1,  // a job reported a failure
    usage = 2,    // the command line was wrong
};

// The standard streams, and the name that stands for them on the command line.
inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr std::string_view kStandardName = "-";

struct CliOptions {
    Style style = Style::oldFashioned;
    std::uint32_t seed = 0;
    std::optional<ClockTime> clock;  // none: the real local time
    bool lfLineEnds = false;
    bool view = false;
    ColorWhen color = ColorWhen::automatic;  // --color: only a translation onto stdout
    std::string outputPath;                  // -o; empty: the style's file beside the input
    std::vector<std::string> files;          // empty, or the one name "-": a stdin filter

    bool filter() const {
        return files.empty() || (files.size() == 1 && files[0] == kStandardName);
    }
    // The translation goes to stdout instead of a file.
    bool toStandardOutput() const { return filter() || outputPath == kStandardName; }
    Options translationOptions() const { return {lfLineEnds ? LineEnd::lf : LineEnd::crLf, clock}; }
};

// "HH:MM:SS.CC" with two digits each and every field in range; nothing else.
std::optional<ClockTime> parseClock(std::string_view text);
// A decimal number from 0 to 4294967295, digits only.
std::optional<std::uint32_t> parseSeed(std::string_view text);

struct ParsedCommandLine {
    std::optional<CliOptions> options;  // none: the program ends with exitStatus
    ExitStatus exitStatus = ExitStatus::success;
};

// Parses the arguments. Help and version go to stdout (exit 0, or 1 when writing them
// failed), usage errors to stderr (exit 2); in these cases no options are returned.
ParsedCommandLine parseCommandLine(int argc, char** argv);

}  // namespace verbalix::detail
