// SPDX-License-Identifier: MIT
#include "job/translation_job.h"

#include <cerrno>
#include <string>
#include <string_view>

#include "job/text_file.h"
#include "platform/raw_files.h"

namespace verbalix {
namespace {

constexpr std::string_view kFailureCaption = "Hello!";
constexpr unsigned kFailureStyle = kMbOk | kMbIconExclamation;

const std::string kStreamName = "-";

// A failure for want of memory (a read, write or open that gave ENOMEM) is told as one,
// whatever step it ended.
void reportFailure(UserSide& user, const RunState& state, std::string_view text) {
    if (state.lastError == ENOMEM) text = "Not enough memory";
    user.messageBox(text, kFailureCaption, kFailureStyle);
}

// Opens or attaches the job's output and makes state.jobPath its name; false when that
// failed or was refused (state.jobPath then still names the input).
bool openOutput(const TranslationStyle& style, RunState& state, const JobFiles& files) {
    if (files.outputHandle >= 0) {
        // Appending to the input itself (`>> a.txt`) would read our own output back and
        // grow the file until the disk is full.
        if (sameRegularFile(state.inputText.handle, files.outputHandle)) {
            state.refusalReason = "input file is output file";
            return false;
        }
        state.jobPath = kStreamName;
        attachForWriting(state, state.outputText, files.outputHandle, state.jobPath);
    } else if (!files.outputPath.empty()) {
        state.jobPath = files.outputPath;
        openForWriting(state, state.outputText, state.jobPath, true);
    } else {
        deriveOutputPath(state, style);
        openForWriting(state, state.outputText, state.jobPath);
    }
    return takeIoStatus(state) == 0;
}

}  // namespace

const FileDialogSettings& inputFileDialogSettings() {
    static const FileDialogSettings settings{
        "Select Ascii text file to translate",
        {{"All Files (*.*)", "*.*"},
         {"DOC Files (*.doc)", "*.doc"},
         {"TXT Files (*.txt)", "*.txt"}},
        "txt",
        true,
    };
    return settings;
}

std::string deriveOutputPath(RunState& state, const TranslationStyle& style) {
    // Only '/' separates directories here: a backslash is part of a file's name.
    const std::size_t slash = state.jobPath.rfind('/');
    state.jobPath.resize(slash == std::string::npos ? 0 : slash + 1);
    state.jobPath += style.outputName;
    return state.jobPath;
}

void translationJob(const TranslationStyle& style, UserSide& user, RunState& state,
                    const JobFiles& files) {
    state.refusalReason = {};
    state.lastError = 0;
    if (files.inputHandle >= 0) {
        state.jobPath = kStreamName;
        attachForReading(state, state.inputText, files.inputHandle, state.jobPath);
    } else {
        state.jobPath = user.chooseInputFile(inputFileDialogSettings());
        if (state.jobPath.empty()) return;
        openForReading(state, state.inputText, state.jobPath);
    }
    if (takeIoStatus(state) != 0) {
        reportFailure(user, state, "File not found");
        return;
    }

    if (!openOutput(style, state, files)) {
        reportFailure(user, state, "Cannot open output file");
    } else {
        if (style.repaintBeforeTranslating) user.repaint();
        user.setWaitCursor();
        style.translator(state);
        user.restoreCursor();
        if (state.outOfMemory) reportFailure(user, state, "Not enough memory");

        // A failure while the last buffer is written or the output is closed leaves the
        // file incomplete: that must not end in the offer to view it.
        closeText(state, state.outputText);
        const bool closingFailed = takeIoStatus(state) != 0;
        if (state.ioFailed || closingFailed) {
            reportFailure(user, state, "Input/Output error");
        } else if (files.outputHandle < 0) {
            viewerLauncher(state.jobPath, user);
        }
    }
    closeText(state, state.inputText);
    recordIoOutcome(state);
}

}  // namespace verbalix
