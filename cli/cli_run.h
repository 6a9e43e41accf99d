// SPDX-License-Identifier: MIT
// Runs what the command line asked for, in one program run with one RunState.
#pragma once

#include "cli/cli_options.h"
#include "job/run_state.h"
#include "job/translation_style.h"

namespace verbalix {

// Each FILE as one job, exactly as a click on the style's button would run it, or the
// one job of a filter; the translation goes to standard output when the options say so.
// Returns success when no job reported a failure.
ExitStatus runJobs(const CliOptions& options, const TranslationStyle& style, RunState& state);

// The whole program after the command line has been read.
ExitStatus runCli(const CliOptions& options);

}  // namespace verbalix
