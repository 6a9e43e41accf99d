// SPDX-License-Identifier: MIT
#include "cli/command_line_user_side.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/program_start.h"

namespace verbalix {

// Answers a job's dialogs from the command line. The job and this class share the run state, from
// which messageBox takes the path and the reason at the moment it is called. A yes/no box prints
// the path to stdout, unless memory ran out; any other box becomes a line on stderr and marks the
// run as failed.
void reportFailure(std::string_view path, std::string_view text, std::string_view reason) {
    std::string message = "verbalix-cli: ";
    message.append(path).append(": ").append(text);
    if (!reason.empty()) message.append(" (").append(reason).append(")");
    message.push_back('\n');
    std::fwrite(message.data(), 1, message.size(), stderr);
}

void reportFailure(std::string_view path, std::string_view text, int reason) {
    reportFailure(path, text, reason != 0 ? std::strerror(reason) : "");
}

std::string CommandLineUserSide::chooseInputFile(const FileDialogSettings&) { return inputFile_; }

MessageBoxAnswer CommandLineUserSide::messageBox(std::string_view text, std::string_view,
                                                 unsigned style) {
    if ((style & kMbYesNo) == kMbYesNo) {
        // After "Not enough memory" the output is empty, no result to name or to view.
        if (state_.outOfMemory) return MessageBoxAnswer::no;
        // The completion question: the job has just put the output path into jobPath.
        std::fwrite(state_.jobPath.data(), 1, state_.jobPath.size(), stdout);
        std::fputc('\n', stdout);
        // Flushing brings a write error out while errno still belongs to it, and puts the path out
        // before a viewer can start.
        if (std::fflush(stdout) != 0 && stdoutError_ == 0) stdoutError_ = errno;
        return view_ ? MessageBoxAnswer::yes : MessageBoxAnswer::no;
    }
    failed_ = true;
    // A refusal's own words win over lastError; with neither, the parentheses are left out.
    if (state_.refusalReason.empty()) {
        reportFailure(state_.jobPath, text, state_.lastError);
    } else {
        reportFailure(state_.jobPath, text, state_.refusalReason);
    }
    return MessageBoxAnswer::ok;
}

StartResult CommandLineUserSide::startProgram(const std::vector<std::string>& argv,
                                              int showCommand) {
    // Unqualified, the name would find this member and call itself without end.
    return verbalix::startProgram(argv, showCommand);
}

}  // namespace verbalix
