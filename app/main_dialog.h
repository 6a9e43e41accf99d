// SPDX-License-Identifier: MIT
// The program's only window, dialog 100: two convert buttons, Help, Exit and the picture.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QStringList>

#include <memory>
#include <vector>

#include "app/dialog_builder.h"
#include "app/dropped_files.h"
#include "app/job_runner.h"
#include "app/qt_desktop.h"
#include "platform/help_file_search.h"

namespace verbalix::detail {

struct RunState;
struct TranslationStyle;
class HelpWindow;

struct DialogResources {
    QIcon picture;     // bitmap 1100
    QIcon windowIcon;  // VXICON
};

class MainDialog : public QDialog {
public:
    MainDialog(RunState& state, DesktopBackend& backend, const DialogResources& resources,
               JobProgress& progress, std::chrono::milliseconds progressDelay = kProgressDelay);
    ~MainDialog() override;

    // The control of that id and kind (ids are not unique: 9 is Help and a frame).
    QWidget* control(int id, ControlKind kind) const;
    const std::vector<BuiltControl>& controls() const { return controls_; }
    const HelpFileSearch& help() const { return help_; }
    HelpWindow* helpWindow() const { return helpWindow_; }
    QtDesktop& desktop() { return desktop_; }
    JobRunner& jobRunner() { return runner_; }

    // What a click on a push button does, by its id.
    void command(int id);

    // Files that the next click of a convert button translates, one job each in this
    // order, instead of asking for a file; named in the title bar while they wait.
    void setWaitingFiles(const QStringList& files);
    const QStringList& waitingFiles() const { return waiting_; }

protected:
    // Escape forgets the waiting files; with none waiting it closes the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showHelp();
    // One job of the style per file, in order; no file: one job that asks for it.
    void translate(const TranslationStyle& style, const QStringList& files);
    void dropped(const TranslationStyle& style, const DropContents& contents);

    RunState& state_;
    QtDesktop desktop_;
    JobRunner runner_;
    std::vector<BuiltControl> controls_;
    HelpFileSearch help_;               // worked out once, at set-up
    HelpWindow* helpWindow_ = nullptr;  // made on first use, owned by the dialog
    QStringList waiting_;
    bool translating_ = false;  // a job runs, or waits in one of its boxes
};

}  // namespace verbalix::detail
