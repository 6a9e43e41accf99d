// SPDX-License-Identifier: MIT
// The job's UserSide on the Qt program: the main dialog owns every box and receives the
// repaint requests; the file dialog opens where the last file was chosen. A file given
// beforehand (dropped, or named on the command line) answers the next job's choice
// instead of the dialog, exactly as if it had been chosen there.
#pragma once

#include <QString>

#include "app/desktop_backend.h"
#include "job/user_side.h"

class QWidget;

namespace verbalix::detail {

class QtDesktop : public UserSide {
public:
    QtDesktop(QWidget& owner, DesktopBackend& backend);

    std::string chooseInputFile(const FileDialogSettings& settings) override;
    MessageBoxAnswer messageBox(std::string_view text, std::string_view caption,
                                unsigned style) override;
    void repaint() override;
    // The hourglass over the whole program; the job runner takes no user input meanwhile
    // (app/job_runner.h), until the cursor is restored or the progress dialog shows.
    void setWaitCursor() override;
    void restoreCursor() override;
    StartResult startProgram(const std::vector<std::string>& argv, int showCommand) override;

    const QString& lastDirectory() const { return lastDirectory_; }
    // The next chooseInputFile() answers path without asking.
    void giveNextFile(const QString& path) { givenFile_ = path; }

private:
    QWidget& owner_;
    DesktopBackend& backend_;
    QString lastDirectory_;  // for this run only
    QString givenFile_;
};

}  // namespace verbalix::detail
