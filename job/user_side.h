// SPDX-License-Identifier: MIT
// UserSide: everything a translation job needs from the user's side: the file dialog, the
// message boxes, the cursor and the start of a viewer. The Qt program, the command-line
// tool and the scripted test fake each implement it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/program_start.h"

namespace verbalix::detail {

// Message box style bits, with the old window-system values.
inline constexpr unsigned kMbOk = 0x0;
inline constexpr unsigned kMbYesNo = 0x4;
inline constexpr unsigned kMbIconStop = 0x10;
inline constexpr unsigned kMbIconExclamation = 0x30;

// The button that closed a message box, numbered as the old window system did.
enum class MessageBoxAnswer {
    ok = 1,
    cancel = 2,
    abort = 3,
    retry = 4,
    ignore = 5,
    yes = 6,
    no = 7
};

struct FileType {
    std::string_view text;
    std::string_view pattern;
};

struct FileDialogSettings {
    std::string_view title;
    std::vector<FileType> types;  // in order; the first is selected
    std::string_view defaultExtension;
    bool fileMustExist;
};

class UserSide {
public:
    virtual ~UserSide() = default;

    // The full path of the chosen file, or empty when the user cancelled.
    virtual std::string chooseInputFile(const FileDialogSettings& settings) = 0;
    // A modal box owned by the main window; returns the button pressed.
    virtual MessageBoxAnswer messageBox(std::string_view text, std::string_view caption,
                                        unsigned style) = 0;
    // Repaints the main window and returns when that is done.
    virtual void repaint() = 0;
    virtual void setWaitCursor() = 0;
    virtual void restoreCursor() = 0;
    // As verbalix::detail::startProgram (platform/program_start.h).
    virtual StartResult startProgram(const std::vector<std::string>& argv, int showCommand) = 0;
};

}  // namespace verbalix::detail
