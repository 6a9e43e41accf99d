// SPDX-License-Identifier: MIT
// Runs what the command line asked for: one program run, one verbalix::Session.
#pragma once

#include <verbalix/verbalix.hpp>

#include "cli/cli_options.h"

namespace verbalix::detail {

// Writes "verbalix-cli: PATH: MESSAGE (REASON)" to stderr.
void reportFailure(std::string_view path, const Error& error);

// Each FILE as one job, exactly as a click on the style's button would run it: the output
// path is printed, and with --view the file is opened. Returns the exit status: 0 when no
// job reported a failure.
ExitStatus runFileJobs(const CliOptions& options, Session& session);

// One translation to stdout, from stdin or from the one FILE.
ExitStatus runToStandardOutput(const CliOptions& options, Session& session);

// The whole program after the command line has been read.
ExitStatus runCli(const CliOptions& options);

}  // namespace verbalix::detail
