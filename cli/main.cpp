// SPDX-License-Identifier: MIT
// verbalix-cli: the translation jobs of the desktop program, from a shell.
#include <csignal>

#include "cli/cli_options.h"
#include "cli/cli_run.h"

int main(int argc, char** argv) {
    // A reader that goes away (`| head`) ends us quietly, as it does other filters, even
    // when the parent left SIGPIPE ignored.
    std::signal(SIGPIPE, SIG_DFL);
    const verbalix::ParsedCommandLine parsed = verbalix::parseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    return verbalix::runCli(*parsed.options);
}
