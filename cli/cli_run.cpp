// SPDX-License-Identifier: MIT
#include "cli/cli_run.h"

#include <cerrno>
#include <cstdio>
#include <optional>

#include "cli/command_line_user_side.h"
#include "job/text_file.h"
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

int runFileJobs(const CliOptions& options, const TranslationStyle& style, RunState& state) {
    CommandLineUserSide user(state, options.view);
    for (const std::string& file : options.files) {
        state.lastError = 0;
        if (file.empty()) {
            // An empty name would read as a cancelled file dialog: a silent success.
            state.jobPath.clear();
            state.lastError = ENOENT;
            user.messageBox("File not found", "Hello!", kMbOk | kMbIconExclamation);
            continue;
        }
        user.setInputFile(file);
        translationJob(style, user, state, options.outputPath);
    }
    int stdoutError = user.stdoutError();
    if (stdoutError == 0 && std::fflush(stdout) != 0) stdoutError = errno;
    if (stdoutError != 0) {
        reportFailure(kStandardName, "Input/Output error", stdoutError);
        return kExitFailure;
    }
    return user.failed() ? kExitFailure : kExitSuccess;
}

int runToStandardOutput(const CliOptions& options, const TranslationStyle& style, RunState& state) {
    state.lastError = 0;
    const bool fromFile = !options.filter();
    if (fromFile) {
        state.jobPath = options.files[0];
        openForReading(state, state.inputText, state.jobPath);
        if (takeIoStatus(state) != 0) {
            reportFailure(state.jobPath, "File not found", state.lastError);
            return kExitFailure;
        }
    } else {
        attachForReading(state, state.inputText, kStandardInput, kStandardName);
    }
    // Appending to the input itself (`>> a.txt`) would read our own output back and grow
    // the file until the disk is full.
    if (sameRegularFile(state.inputText.handle, kStandardOutput)) {
        reportFailure(fromFile ? options.files[0] : kStandardName, "Cannot open output file",
                      "input file is output file");
        closeText(state, state.inputText);
        recordIoOutcome(state);
        return kExitFailure;
    }
    state.jobPath = kStandardName;
    attachForWriting(state, state.outputText, kStandardOutput, kStandardName);

    bool failed = false;
    if (takeIoStatus(state) != 0) {
        reportFailure(state.jobPath, "Cannot open output file", state.lastError);
        failed = true;
    } else {
        style.translator(state);
        if (state.outOfMemory) {
            reportFailure(state.jobPath, "Not enough memory", 0);
            failed = true;
        }
        closeText(state, state.outputText);
        // Losing the last buffer or the close is a failure like any other write.
        const bool closingFailed = takeIoStatus(state) != 0;
        if (state.ioFailed || closingFailed) {
            reportFailure(state.jobPath, "Input/Output error", state.lastError);
            failed = true;
        }
    }
    closeText(state, state.inputText);
    recordIoOutcome(state);
    return failed ? kExitFailure : kExitSuccess;
}

int runCli(const CliOptions& options) {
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

    const TranslationStyle& style = styleOf(options.style);
    if (options.toStandardOutput()) return runToStandardOutput(options, style, state);
    return runFileJobs(options, style, state);
}

}  // namespace verbalix
