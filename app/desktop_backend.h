// SPDX-License-Identifier: MIT
// What the desktop side of a job reaches outside the main dialog: the file dialog, the
// message boxes and program start. Behind an interface so that tests can answer them.
#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

#include "job/user_side.h"

class QWidget;

namespace verbalix::detail {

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

// The real dialogs and verbalix::detail::startProgram. The file dialog is the desktop's own where
// the XDG desktop portal's file chooser answers (asked once per run), Qt's own otherwise.
class SystemDesktopBackend : public DesktopBackend {
public:
    QString chooseFile(QWidget* owner, const FileDialogSettings& settings,
                       const QString& directory) override;
    MessageBoxAnswer messageBox(QWidget* owner, std::string_view text, std::string_view caption,
                                unsigned style) override;
    StartResult startProgram(const std::vector<std::string>& argv, int showCommand) override;

private:
    // The portal's file chooser version; 0: none, or it failed once; -1: not asked yet.
    long portalVersion_ = -1;
};

}  // namespace verbalix::detail
