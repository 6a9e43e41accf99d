// SPDX-License-Identifier: MIT
#include "app/job_runner.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

#include <memory>

#include "io/run_state.h"
#include "job/translation_job.h"

namespace verbalix {

namespace {

constexpr int kBarSteps = 1000;
constexpr std::chrono::milliseconds kBarUpdate{50};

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
}

template <class F>
void JobRunner::onWindowThread(F f) {
    QMetaObject::invokeMethod(&window_, f, Qt::BlockingQueuedConnection);
}

void JobRunner::run(const TranslationStyle& style) {
    progress_.reset();
    ended_ = false;
    QEventLoop loop;
    loop_ = &loop;
    std::unique_ptr<QThread> job(QThread::create([this, &style, &loop] {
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
}

std::string JobRunner::chooseInputFile(const FileDialogSettings& settings) {
    std::string chosen;
    onWindowThread([&] { chosen = user_.chooseInputFile(settings); });
    fileName_ = QFileInfo(QFile::decodeName(QByteArray::fromStdString(chosen))).fileName();
    return chosen;
}

MessageBoxAnswer JobRunner::messageBox(std::string_view text, std::string_view caption,
                                       unsigned style) {
    MessageBoxAnswer answer = MessageBoxAnswer::ok;
    onWindowThread([&] { answer = user_.messageBox(text, caption, style); });
    return answer;
}

void JobRunner::repaint() {
    onWindowThread([this] { user_.repaint(); });
}

void JobRunner::setWaitCursor() {
    onWindowThread([this] {
        user_.setWaitCursor();
        delay_.start(progressDelay_);
    });
}

void JobRunner::restoreCursor() {
    onWindowThread([this] {
        delay_.stop();
        update_.stop();
        if (progressDialog_ != nullptr) {
            progressDialog_->hide();
            progressDialog_->deleteLater();
            progressDialog_ = nullptr;
        }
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
    // A size not known (a pipe) shows a bar that only says the job is busy.
    dialog->setRange(0, progress_.total >= 0 ? kBarSteps : 0);
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [this, dialog] {
        progress_.cancelled = true;
        dialog->setLabelText(QStringLiteral("Cancelling..."));
    });
    progressDialog_ = dialog;
    showDone();
    dialog->show();
    // Screen readers hear of it as of a box that asks for an answer.
    QAccessibleEvent shown(dialog, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
    // The hourglass would hide that Cancel can be clicked.
    QApplication::changeOverrideCursor(Qt::BusyCursor);
    update_.start(kBarUpdate);
    // The wait goes on, now with the progress dialog's input.
    if (loop_ != nullptr) loop_->quit();
}

void JobRunner::showDone() {
    if (progressDialog_ == nullptr || progress_.cancelled) return;
    const std::int64_t total = progress_.total;
    if (total <= 0) return;
    const auto done = static_cast<std::int64_t>(progress_.done.load());
    progressDialog_->setValue(static_cast<int>(std::min(total, done) * kBarSteps / total));
}

}  // namespace verbalix
