// SPDX-License-Identifier: MIT
#include "job/translation_job.h"

#include <cerrno>
#include <string>
#include <utility>

#include "io/text_file.h"
#include "platform/raw_files.h"

namespace verbalix::detail {
namespace {

constexpr unsigned kFailureStyle = kMbOk | kMbIconExclamation;

const std::string kStreamName = "-";

void reportFailure(UserSide& user, Outcome outcome) {
    user.messageBox(outcomeText(outcome), kFailureCaption, kFailureStyle);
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

// A step that failed for want of memory (an open, read or write that gave ENOMEM) ended
// the job for that reason, whichever step it was.
Outcome orShortage(Outcome outcome, const RunState& state) {
    return state.lastError == ENOMEM ? Outcome::notEnoughMemory : outcome;
}

JobOutcome failure(Outcome outcome, const RunState& state) {
    return {orShortage(outcome, state), false, state.jobPath, state.lastError, state.refusalReason};
}

// The steps of a job from opening the input to closing it.
JobOutcome openTranslateClose(const TranslationStyle& style, RunState& state, const JobFiles& files,
                              JobEvents& events) {
    if (files.inputHandle >= 0) {
        state.jobPath = kStreamName;
        attachForReading(state, state.inputText, files.inputHandle, state.jobPath);
    } else {
        state.jobPath = files.inputPath;
        openForReading(state, state.inputText, state.jobPath);
    }
    if (takeIoStatus(state) != 0) return failure(Outcome::inputMissing, state);

    JobOutcome outcome;
    if (!openOutput(style, state, files)) {
        outcome = failure(Outcome::outputRefused, state);
    } else {
        events.translating();
        style.translator(state);
        events.translated();
        outcome.outOfMemory = state.outOfMemory;
        outcome.systemError = state.lastError;
        if (state.cancelled) {
            discardOutput(state, state.outputText);
        } else {
            // A failure while the last buffer is written or the output is closed leaves
            // the file incomplete: that must not end in the offer to view it.
            closeText(state, state.outputText);
            const bool closingFailed = takeIoStatus(state) != 0;
            if (state.ioFailed || closingFailed) {
                outcome.outcome = orShortage(Outcome::ioError, state);
                if (!outcome.outOfMemory) outcome.systemError = state.lastError;
            }
        }
        outcome.path = state.jobPath;
    }
    closeText(state, state.inputText);
    recordIoOutcome(state);
    return outcome;
}

// What a run carries from one job to the next, kept so that a cancelled job can be taken
// back as if it had never run. The job path is taken over rather than copied (the job
// replaces it anyway): the core allocates nothing it could fail on here.
class CarriedState {
public:
    explicit CarriedState(RunState& state)
        : random_(state.random),
          paragraphOpen_(state.paragraphOpen),
          paragraphIndent_(state.paragraphIndent),
          ioFailed_(state.ioFailed),
          outOfMemory_(state.outOfMemory),
          jobPath_(std::move(state.jobPath)),
          oldTablesFilled_(state.tables.oldFashioned != nullptr),
          modernTablesFilled_(state.tables.modern != nullptr) {}

    void restore(RunState& state) {
        state.random = random_;
        state.paragraphOpen = paragraphOpen_;
        state.paragraphIndent = paragraphIndent_;
        state.ioFailed = ioFailed_;
        state.outOfMemory = outOfMemory_;
        state.jobPath = std::move(jobPath_);
        if (!oldTablesFilled_) state.tables.oldFashioned.reset();
        if (!modernTablesFilled_) state.tables.modern.reset();
        state.ioStatus = 0;
    }

private:
    RandomSource random_;
    bool paragraphOpen_;
    int paragraphIndent_;
    bool ioFailed_;
    bool outOfMemory_;
    std::string jobPath_;
    bool oldTablesFilled_;
    bool modernTablesFilled_;
};

// The desktop program's side of a job: the repaint and the hourglass around the translator.
class UserSideEvents : public JobEvents {
public:
    UserSideEvents(UserSide& user, bool repaint) : user_(user), repaint_(repaint) {}
    void translating() override {
        if (repaint_) user_.repaint();
        user_.setWaitCursor();
    }
    void translated() override { user_.restoreCursor(); }

private:
    UserSide& user_;
    bool repaint_;
};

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

JobOutcome runTranslationJob(const TranslationStyle& style, RunState& state, const JobFiles& files,
                             JobEvents& events, JobWatch* watch) {
    CarriedState before(state);
    state.refusalReason = {};
    state.lastError = 0;
    state.cancelled = false;
    state.watch = watch;
    JobOutcome outcome = openTranslateClose(style, state, files, events);
    state.watch = nullptr;
    if (state.cancelled) {
        outcome = JobOutcome{Outcome::cancelled, false, state.jobPath, 0, {}};
        before.restore(state);
        state.cancelled = false;
    }
    return outcome;
}

void translationJob(const TranslationStyle& style, UserSide& user, RunState& state,
                    const JobFiles& files) {
    JobFiles where = files;
    if (where.inputHandle < 0) {
        where.inputPath = user.chooseInputFile(inputFileDialogSettings());
        if (where.inputPath.empty()) {
            state.jobPath.clear();
            return;
        }
    }
    UserSideEvents events(user, style.repaintBeforeTranslating);
    const JobOutcome outcome = runTranslationJob(style, state, where, events);
    if (outcome.outOfMemory) reportFailure(user, Outcome::notEnoughMemory);
    switch (outcome.outcome) {
        case Outcome::ok:
            if (where.outputHandle < 0) viewerLauncher(outcome.path, user);
            break;
        case Outcome::cancelled:
            break;
        default:
            reportFailure(user, outcome.outcome);
            break;
    }
}

}  // namespace verbalix::detail
