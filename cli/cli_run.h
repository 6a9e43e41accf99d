// SPDX-License-Identifier: MIT
// Runs what the command line asked for, in one program run with one RunState.
#pragma once

#include "cli/cli_options.h"
#include "job/run_state.h"
#include "job/translation_style.h"

namespace verbalix {

// Each FILE as one job, exactly as a click on the style's button would run it. Returns
// the exit status: 0 when no job reported a failure, else 1.
ExitStatus runFileJobs(const CliOptions& options, const TranslationStyle& style, RunState& state);

// One translation to stdout, from stdin or from the one FILE, with the job's reports of
// memory and I/O failures. Returns the exit status.
ExitStatus runToStandardOutput(const CliOptions& options, const TranslationStyle& style,
                               RunState& state);

// The whole program after the command line has been read.
ExitStatus runCli(const CliOptions& options);

}  // namespace verbalix
