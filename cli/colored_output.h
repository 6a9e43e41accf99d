// SPDX-License-Identifier: MIT
// The coloured translation onto standard output. It is the one part of verbalix-cli that
// needs the change finder, so it is built as a plug-in of its own and loaded only by a
// run that colours: linked into the program, the diff library would have the C++ streams
// and their locale set up at every start.
#pragma once

#include <verbalix/verbalix.hpp>

#include "cli/cli_options.h"

// The plug-in's file name, in VERBALIX_CLI_PLUGIN_DIR relative to the directory of
// verbalix-cli (the build tree keeps the installed layout), and its one entry.
#define VERBALIX_COLORED_OUTPUT_PLUGIN "colored-output.so"
#define VERBALIX_COLORED_OUTPUT_ENTRY "vx_cli_colored_translation"

extern "C" {

// Translates stdin, or the one FILE, to stdout with each change in its colour; the job's
// failure in status. Both sides are built from these sources in one build, so the C++
// types may cross.
using VerbalixColoredTranslation = void(const verbalix::detail::CliOptions& options,
                                        verbalix::Status& status);

[[gnu::visibility("default")]] VerbalixColoredTranslation vx_cli_colored_translation;
}
