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

// The whole job; every outcome is reported to the user. A non-empty outputPath is
// written instead of the style's file beside the input (the command line's -o).
void translationJob(const TranslationStyle& style, UserSide& user, RunState& state,
                    const std::string& outputPath = {});

// The completion question and, on Yes, the viewer chain.
void viewerLauncher(const std::string& path, UserSide& user);

}  // namespace verbalix
