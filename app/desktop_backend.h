// SPDX-License-Identifier: MIT
// What the desktop side of a job reaches outside the main dialog: the file dialog, the
// message boxes and program start. Behind an interface so that tests can answer them.
#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

#include "app/file_dialog_choice.h"
#include "job/user_side.h"

class QWidget;

namespace verbalix {

class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;

    // The full path of the chosen file, or empty when cancelled. The dialog opens in
    // directory.
    virtual QString chooseFile(QWidget* owner, const FileDialogSettings& settings,
                               const QString& directory) = 0;
    // A modal box; owner null: a box of the whole program. Returns the button pressed.
    virtual MessageBoxAnswer messageBox(QWidget* owner, std::string_view text,
                                        std::string_view caption, unsigned style) = 0;
    virtual StartResult startProgram(const std::vector<std::string>& argv, int showCommand) = 0;
};

// The real dialogs and verbalix::startProgram.
class SystemDesktopBackend : public DesktopBackend {
public:
    explicit SystemDesktopBackend(FileDialogKind fileDialog = FileDialogKind::qtOwn)
        : fileDialog_(fileDialog) {}

    QString chooseFile(QWidget* owner, const FileDialogSettings& settings,
                       const QString& directory) override;
    MessageBoxAnswer messageBox(QWidget* owner, std::string_view text, std::string_view caption,
                                unsigned style) override;
    StartResult startProgram(const std::vector<std::string>& argv, int showCommand) override;

private:
    FileDialogKind fileDialog_;
};

}  // namespace verbalix
