// SPDX-License-Identifier: MIT
// The convert command: choose the input, open both files, translate, report.
#pragma once

#include <string>

#include "job/run_state.h"
#include "job/translation_style.h"
#include "job/user_side.h"

namespace verbalix {

// The settings of the file-open dialog of every job.
const FileDialogSettings& inputFileDialogSettings();

// Rewrites state.jobPath into the output path: cut after its last '/', then the style's
// output name.
std::string deriveOutputPath(RunState& state, const TranslationStyle& style);

// Where a job reads and writes instead of the desktop program's places (the file the user
// chooses, the style's file beside it): the command line's choices. An open handle goes
// by the name "-".
struct JobFiles {
    int inputHandle = -1;    // >= 0: read this handle (standard input); no file is chosen
    std::string outputPath;  // not empty: write this file (-o)
    int outputHandle = -1;   // >= 0: write this handle (standard output); nothing to view
};

// The whole job; every outcome is reported to the user.
void translationJob(const TranslationStyle& style, UserSide& user, RunState& state,
                    const JobFiles& files = {});

// The completion question and, on Yes, the viewer chain.
void viewerLauncher(const std::string& path, UserSide& user);

}  // namespace verbalix
