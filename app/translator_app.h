// SPDX-License-Identifier: MIT
// The application object: the one RunState of the program run, the main dialog, and the
// start-up and failure report around them.
#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "app/desktop_backend.h"
#include "app/main_dialog.h"
#include "app/watched_files.h"
#include "io/run_state.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/raw_files.h"

namespace verbalix::detail {

// The failure code for the dialog's own resources not loading.
inline constexpr int kResourcesMissing = 1;

struct AppOptions {
    // Where the picture and the icon are looked up (the bundled Qt resources).
    QString resourcePrefix = QStringLiteral(":/verbalix");
    // The file dialog, boxes and program start; null: the real ones.
    DesktopBackend* backend = nullptr;
    // Files named on the command line: the first convert click translates them.
    QStringList files;
    // The files that jobs read and write; null: the real ones.
    RawFiles* rawFiles = nullptr;
    // How long a translation runs before its progress dialog shows.
    std::chrono::milliseconds progressDelay = kProgressDelay;
};

// The picture and icon under prefix, or nothing when one of them is missing.
std::optional<DialogResources> loadDialogResources(const QString& prefix);

class TranslatorApp {
public:
    explicit TranslatorApp(AppOptions options = {});
    ~TranslatorApp();

    // Creates and shows the main dialog; 0, or the failure code after reporting it.
    int start();
    // start(), then the event loop until the dialog is closed; the exit status.
    int run();
    // The failure report and the exit status that follows it: code 1 shows "BWCC.DLL not
    // found." without an owner and ends with 0; any other code is named on stderr, then 1.
    int reportFailure(int code);

    RunState& state() { return state_; }
    MainDialog* mainDialog() { return dialog_.get(); }

private:
    AppOptions options_;
    JobProgress progress_;
    // A call that waits (a FIFO's open, a pipe's read) gives up when a signal comes after
    // the user cancelled.
    PosixRawFiles files_{[this] { return progress_.cancelled.load(); }};
    WatchedFiles watchedFiles_;
    SystemMemory memory_;
    SystemClock clock_;
    RunState state_;
    SystemDesktopBackend systemBackend_;
    DesktopBackend& backend_;
    std::unique_ptr<MainDialog> dialog_;
};

}  // namespace verbalix::detail
