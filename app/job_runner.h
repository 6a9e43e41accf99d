// SPDX-License-Identifier: MIT
// A translation job off the window's thread.
//
// The job runs on a thread of its own. Every call it makes on the user's side (the file
// dialog, a box, a repaint, the cursor, a viewer) is handed to the window's thread and
// waited for, so the user meets the job's own conversation, in its order. Meanwhile the
// window's thread goes on with its events: the dialog repaints, and it takes no input, as
// while a job blocked it. A translation that outlasts a moment shows a progress dialog with
// the file's name, a bar and Cancel.
//
// Cancel stops the reading and writing at once (WatchedFiles; a call that waits, such as a
// FIFO's open, is woken by a signal), and the job ends as cancelled: it says nothing more,
// removes its output file and takes the run back as it was before, so that the next job
// gives the bytes it would have given had this one never started. The progress dialog
// shows whenever the job has worked that long without asking the user anything, from the
// open of its input on.
#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <string>

#include "app/watched_files.h"
#include "job/user_side.h"

class QEventLoop;
class QWidget;

namespace verbalix::detail {

struct RunState;
struct TranslationStyle;

inline constexpr std::chrono::milliseconds kProgressDelay{500};

class JobRunner final : public UserSide {
public:
    // window: owner of the progress dialog, whose thread serves `user`.
    JobRunner(QWidget& window, UserSide& user, RunState& state, JobProgress& progress,
              std::chrono::milliseconds progressDelay = kProgressDelay);

    // On the window's thread: the whole job; returns when it has ended.
    void run(const TranslationStyle& style);

    // The progress dialog while it is shown, or null.
    QProgressDialog* progressDialog() const { return progressDialog_; }

    // UserSide, called by the job on its thread.
    std::string chooseInputFile(const FileDialogSettings& settings) override;
    MessageBoxAnswer messageBox(std::string_view text, std::string_view caption,
                                unsigned style) override;
    void repaint() override;
    void setWaitCursor() override;
    void restoreCursor() override;
    StartResult startProgram(const std::vector<std::string>& argv, int showCommand) override;

private:
    // Runs f on the window's thread and waits for it.
    template <class F>
    void onWindowThread(F f);
    void showProgress();
    void showDone();
    void hideProgress();
    void cancel();

    QWidget& window_;
    UserSide& user_;
    RunState& state_;
    JobProgress& progress_;
    std::chrono::milliseconds progressDelay_;

    QEventLoop* loop_ = nullptr;  // the wait for the running job
    std::atomic<bool> ended_{false};
    QTimer delay_;   // from the start of the translation to the progress dialog
    QTimer update_;  // the bar
    QTimer wake_;    // signals the job's thread until it has ended, after a Cancel
    std::atomic<bool> started_{false};
    pthread_t thread_{};  // the job's, once started_
    QPointer<QProgressDialog> progressDialog_;
    QString fileName_;  // of the input, for the progress dialog
};

}  // namespace verbalix::detail
