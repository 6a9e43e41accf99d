// SPDX-License-Identifier: MIT
#include "job/translation_job.h"

#include <string_view>

#include "job/text_file.h"

namespace verbalix {
namespace {

constexpr std::string_view kFailureCaption = "Hello!";
constexpr unsigned kFailureStyle = kMbOk | kMbIconExclamation;

void reportFailure(Desktop& desktop, std::string_view text) {
    desktop.messageBox(text, kFailureCaption, kFailureStyle);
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

void translationJob(const TranslationStyle& style, Desktop& desktop, RunState& state,
                    const std::string& outputPath) {
    state.jobPath = desktop.chooseInputFile(inputFileDialogSettings());
    if (state.jobPath.empty()) return;

    openForReading(state, state.inputText, state.jobPath);
    if (takeIoStatus(state) != 0) {
        reportFailure(desktop, "File not found");
        return;
    }

    const bool namedByUser = !outputPath.empty();
    if (namedByUser) {
        state.jobPath = outputPath;
    } else {
        deriveOutputPath(state, style);
    }
    openForWriting(state, state.outputText, state.jobPath, namedByUser);
    if (takeIoStatus(state) != 0) {
        reportFailure(desktop, "Cannot open output file");
    } else {
        if (style.repaintBeforeTranslating) desktop.repaint();
        desktop.setWaitCursor();
        style.translator(state);
        desktop.restoreCursor();
        if (state.outOfMemory) reportFailure(desktop, "Not enough memory");

        // A failure while the last buffer is written or the output is closed leaves the
        // file incomplete: that must not end in the offer to view it.
        closeText(state, state.outputText);
        const bool closingFailed = takeIoStatus(state) != 0;
        if (state.ioFailed || closingFailed) {
            reportFailure(desktop, "Input/Output error");
        } else {
            viewerLauncher(state.jobPath, desktop);
        }
    }
    closeText(state, state.inputText);
    recordIoOutcome(state);
}

}  // namespace verbalix
