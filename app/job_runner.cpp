// SPDX-License-Identifier: MIT
#include "app/job_runner.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

#include <csignal>
#include <memory>

#include "io/run_state.h"
#include "job/translation_job.h"

namespace verbalix::detail {

namespace {

constexpr int kBarSteps = 1000;
constexpr std::chrono::milliseconds kBarUpdate{50};
// Sent to the job's thread to end a call that waits; ignored by default, so a stray one
// does no harm.
constexpr int kWakeSignal = SIGURG;
constexpr std::chrono::milliseconds kWakeAgain{50};

// Without SA_RESTART, so that the waiting call returns and asks whether to go on.
void catchWakeSignal() {
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    ::sigaction(kWakeSignal, &action, nullptr);
}

}  // namespace

JobRunner::JobRunner(QWidget& window, UserSide& user, RunState& state, JobProgress& progress,
                     std::chrono::milliseconds progressDelay)
    : window_(window),
      user_(user),
      state_(state),
      progress_(progress),
      progressDelay_(progressDelay) {
    delay_.setSingleShot(true);
    QObject::connect(&delay_, &QTimer::timeout, &window_, [this] { showProgress(); });
    QObject::connect(&update_, &QTimer::timeout, &window_, [this] { showDone(); });
    // The signal may come just before the job's thread starts to wait: it is sent again.
    QObject::connect(&wake_, &QTimer::timeout, &window_, [this] {
        if (started_ && !ended_) ::pthread_kill(thread_, kWakeSignal);
    });
    catchWakeSignal();
}

template <class F>
void JobRunner::onWindowThread(F f) {
    QMetaObject::invokeMethod(&window_, f, Qt::BlockingQueuedConnection);
}

void JobRunner::run(const TranslationStyle& style) {
    progress_.reset();
    ended_ = false;
    started_ = false;
    QEventLoop loop;
    loop_ = &loop;
    std::unique_ptr<QThread> job(QThread::create([this, &style, &loop] {
        thread_ = ::pthread_self();
        started_ = true;
        translationJob(style, *this, state_);
        ended_ = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    }));
    job->start();
    // Until the progress dialog offers Cancel, the dialog takes no input, as while a job
    // blocked it; the progress dialog is modal to it.
    while (!ended_) {
        loop.exec(progressDialog_ != nullptr ? QEventLoop::AllEvents
                                             : QEventLoop::ExcludeUserInputEvents);
    }
    job->wait();
    loop_ = nullptr;
    wake_.stop();
    hideProgress();
}

std::string JobRunner::chooseInputFile(const FileDialogSettings& settings) {
    std::string chosen;
    onWindowThread([&] {
        chosen = user_.chooseInputFile(settings);
        fileName_ = QFileInfo(QFile::decodeName(QByteArray::fromStdString(chosen))).fileName();
        // The open may already wait (a FIFO without a writer, a slow mount).
        if (!chosen.empty()) delay_.start(progressDelay_);
    });
    return chosen;
}

MessageBoxAnswer JobRunner::messageBox(std::string_view text, std::string_view caption,
                                       unsigned style) {
    MessageBoxAnswer answer = MessageBoxAnswer::ok;
    onWindowThread([&] {
        hideProgress();  // the job waits for the user now
        answer = user_.messageBox(text, caption, style);
    });
    return answer;
}

void JobRunner::repaint() {
    onWindowThread([this] { user_.repaint(); });
}

void JobRunner::setWaitCursor() {
    onWindowThread([this] {
        user_.setWaitCursor();
        if (progressDialog_ != nullptr) {
            QApplication::changeOverrideCursor(Qt::BusyCursor);
        } else if (!delay_.isActive()) {
            delay_.start(progressDelay_);
        }
    });
}

void JobRunner::restoreCursor() {
    onWindowThread([this] {
        hideProgress();
        user_.restoreCursor();
    });
}

StartResult JobRunner::startProgram(const std::vector<std::string>& argv, int showCommand) {
    StartResult result = StartResult::fileNotFound;
    onWindowThread([&] { result = user_.startProgram(argv, showCommand); });
    return result;
}

void JobRunner::showProgress() {
    auto* dialog = new QProgressDialog(&window_);
    dialog->setWindowTitle(window_.windowTitle());
    dialog->setLabelText(QStringLiteral("Translating %1").arg(fileName_));
    dialog->setCancelButtonText(QStringLiteral("Cancel"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    dialog->setAccessibleName(dialog->labelText());
    // Until the size is known (never, for a pipe) the bar only says that the job is busy.
    dialog->setRange(0, 0);
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [this, dialog] {
        dialog->setLabelText(QStringLiteral("Cancelling..."));
        cancel();
    });
    progressDialog_ = dialog;
    showDone();
    dialog->show();
    // Screen readers hear of it as of a box that asks for an answer.
    QAccessibleEvent shown(dialog, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
    // The hourglass would hide that Cancel can be clicked (while there is one: the job may
    // not have set it yet).
    QApplication::changeOverrideCursor(Qt::BusyCursor);
    update_.start(kBarUpdate);
    // The wait goes on, now with the progress dialog's input.
    if (loop_ != nullptr) loop_->quit();
}

void JobRunner::hideProgress() {
    delay_.stop();
    update_.stop();
    if (progressDialog_ != nullptr) {
        progressDialog_->hide();
        progressDialog_->deleteLater();
        progressDialog_ = nullptr;
        // The wait goes on without the dialog's input, as before it showed.
        if (loop_ != nullptr) loop_->quit();
    }
}

void JobRunner::cancel() {
    progress_.cancelled = true;
    if (started_ && !ended_) ::pthread_kill(thread_, kWakeSignal);
    wake_.start(kWakeAgain);
}

void JobRunner::showDone() {
    if (progressDialog_ == nullptr || progress_.cancelled) return;
    const std::int64_t total = progress_.total;
    if (total <= 0) return;
    // The size is known once the input is open.
    if (progressDialog_->maximum() != kBarSteps) progressDialog_->setRange(0, kBarSteps);
    const auto done = static_cast<std::int64_t>(progress_.done.load());
    progressDialog_->setValue(static_cast<int>(std::min(total, done) * kBarSteps / total));
}

}  // namespace verbalix::detail
