// SPDX-License-Identifier: MIT
// The UserSide of verbalix-cli: the chosen file is the FILE of the command line, messages
// go to stderr and the completion question prints the output path and answers itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "job/run_state.h"
#include "job/user_side.h"

namespace verbalix {

// Writes "verbalix-cli: PATH: TEXT" and, when reason is not 0, " (strerror(reason))".
void reportFailure(std::string_view path, std::string_view text, int reason);
// The same with a reason of our own in the parentheses.
void reportFailure(std::string_view path, std::string_view text, std::string_view reason);

class CommandLineUserSide : public UserSide {
public:
    // view: the answer to the completion question is Yes, so the viewer chain runs.
    CommandLineUserSide(RunState& state, bool view) : state_(state), view_(view) {}

    // The file that the next job's file dialog "chooses".
    void setInputFile(std::string path) { inputFile_ = std::move(path); }
    // True once any failure message has been shown.
    bool failed() const { return failed_; }
    // errno of the first failed write of a path to stdout, or 0.
    int stdoutError() const { return stdoutError_; }

    std::string chooseInputFile(const FileDialogSettings& settings) override;
    MessageBoxAnswer messageBox(std::string_view text, std::string_view caption,
                                unsigned style) override;
    void repaint() override {}
    void setWaitCursor() override {}
    void restoreCursor() override {}
    StartResult startProgram(const std::vector<std::string>& argv, int showCommand) override;

private:
    RunState& state_;
    bool view_;
    bool failed_ = false;
    int stdoutError_ = 0;
    std::string inputFile_;
};

}  // namespace verbalix
