// SPDX-License-Identifier: MIT
#include "cli/cli_run.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line_user_side.h"
#include "job/translation_job.h"
#include "modern/modern_translator.h"
#include "oldstyle/old_fashioned_translator.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/raw_files.h"

namespace verbalix {
namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
const std::string kStandardName = "-";

const TranslationStyle& styleOf(CliStyle style) {
    return style == CliStyle::modern ? modernStyle : oldFashionedStyle;
}

}  // namespace

ExitStatus runJobs(const CliOptions& options, const TranslationStyle& style, RunState& state) {
    JobFiles where;
    if (options.filter()) where.inputHandle = kStandardInput;
    if (options.toStandardOutput()) {
        where.outputHandle = kStandardOutput;
    } else {
        where.outputPath = options.outputPath;
    }
    // A filter is one job on standard input; it chooses no file.
    const std::vector<std::string> inputs =
        options.filter() ? std::vector<std::string>{kStandardName} : options.files;

    CommandLineUserSide user(state, options.view);
    for (const std::string& file : inputs) {
        state.lastError = 0;
        if (file.empty()) {
            // An empty name would read as a cancelled file dialog: a silent success.
            state.jobPath.clear();
            state.lastError = ENOENT;
            user.messageBox("File not found", "Hello!", kMbOk | kMbIconExclamation);
            continue;
        }
        user.setInputFile(file);
        translationJob(style, user, state, where);
    }
    int stdoutError = user.stdoutError();
    if (stdoutError == 0 && std::fflush(stdout) != 0) stdoutError = errno;
    if (stdoutError != 0) {
        reportFailure(kStandardName, "Input/Output error", stdoutError);
        return ExitStatus::failure;
    }
    return user.failed() ? ExitStatus::failure : ExitStatus::success;
}

ExitStatus runCli(const CliOptions& options) {
    PosixRawFiles files;
    SystemMemory memory;
    SystemClock systemClock;
    std::optional<FixedClock> fixedClock;
    if (options.clock) fixedClock.emplace(*options.clock);
    Clock& clock = fixedClock ? static_cast<Clock&>(*fixedClock) : systemClock;

    RunOptions runOptions;
    runOptions.lfLineEnds = options.lfLineEnds;
    runOptions.seed = options.seed;
    RunState state(Services{files, memory, clock}, runOptions);

    return runJobs(options, styleOf(options.style), state);
}

}  // namespace verbalix
