// SPDX-License-Identifier: MIT
// verbalix-cli: the translation jobs of the desktop program, from a shell.
#include <csignal>
#include <cstdio>

#include <verbalix/verbalix.hpp>

#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "platform/out_of_memory.h"
#include "platform/standard_streams.h"

namespace {

// A shortage anywhere in the run ends with the words a job's shortage is reported with.
[[noreturn]] void endForLackOfMemory() noexcept {
    verbalix::detail::exitForLackOfMemory(
        "verbalix-cli", verbalix::errorText(verbalix::ErrorCode::notEnoughMemory));
}

// Before any static object is built, so that a shortage anywhere in the run ends as the
// same message.
[[gnu::constructor(101)]] void endShortagesWithAMessage() {
    verbalix::detail::exitOnLackOfMemory<endForLackOfMemory>();
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything is opened, so that no file lands on a closed standard stream.
    if (!verbalix::detail::holdClosedStandardStreams()) {
        std::fputs("verbalix-cli: /dev/null cannot be opened\n", stderr);
        return static_cast<int>(verbalix::detail::ExitStatus::failure);
    }
    // A reader that goes away (`| head`) ends us quietly, as it does other filters, even
    // when the parent left SIGPIPE ignored.
    std::signal(SIGPIPE, SIG_DFL);
    // Beyond a file-size limit (ulimit -f) the write fails instead (EFBIG): reported as
    // an I/O error, and the next FILE is still translated.
    std::signal(SIGXFSZ, SIG_IGN);
    const verbalix::detail::ParsedCommandLine parsed =
        verbalix::detail::parseCommandLine(argc, argv);
    if (!parsed.options) return static_cast<int>(parsed.exitStatus);
    return static_cast<int>(verbalix::detail::runCli(*parsed.options));
}
