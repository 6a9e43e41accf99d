// SPDX-License-Identifier: MIT
// The convert command: open both files, translate, close, and say what happened; and the
// desktop program's form of it, which asks for the input and reports to the user.
#pragma once

#include <string>

#include "io/run_state.h"
#include "io/translation_style.h"
#include "job/job_outcome.h"
#include "job/user_side.h"

namespace verbalix::detail {

// The settings of the file-open dialog of every job.
const FileDialogSettings& inputFileDialogSettings();

// Rewrites state.jobPath into the output path: cut after its last '/', then the style's
// output name.
std::string deriveOutputPath(RunState& state, const TranslationStyle& style);

// Where a job reads and writes. By default the output is the style's file beside the
// input; the command line and the library choose otherwise. An open handle goes by the
// name "-".
struct JobFiles {
    std::string inputPath{};   // the file to read, unless inputHandle says otherwise
    int inputHandle = -1;      // >= 0: read this open handle (standard input)
    std::string outputPath{};  // not empty: write this file (-o)
    int outputHandle = -1;     // >= 0: write this open handle (standard output)
};

// What a front end is told while a job runs.
class JobEvents {
public:
    virtual ~JobEvents() = default;
    // Both files are open and the style's translator is about to run.
    virtual void translating() {}
    // The translator has returned.
    virtual void translated() {}
};

// One job: opens the input and the output, runs the style's translator, closes both and
// returns what happened. It shows nothing. The job is cancelled when the watch says so,
// or when an open, read or write gives up with ECANCELED: it then writes nothing more,
// removes an output file it created, and leaves the run as it was before the call (random
// state, paragraph state, ioFailed, outOfMemory, jobPath, filled tables).
JobOutcome runTranslationJob(const TranslationStyle& style, RunState& state, const JobFiles& files,
                             JobEvents& events, JobWatch* watch = nullptr);

// The desktop program's job: the input comes from the file dialog (unless
// files.inputHandle is set), and every outcome is reported to the user in the documented
// order, ending in the completion question.
void translationJob(const TranslationStyle& style, UserSide& user, RunState& state,
                    const JobFiles& files = {});

// The completion question and, on Yes, the viewer chain (launchViewer), with its message
// when no viewer could be started.
void viewerLauncher(const std::string& path, UserSide& user);

// The viewer chain alone: starts the first program of the chain that can be started with
// path; viewerNotFound when none could.
Outcome launchViewer(const std::string& path, UserSide& user);

}  // namespace verbalix::detail
