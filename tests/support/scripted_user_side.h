// SPDX-License-Identifier: MIT
// ScriptedUserSide: a UserSide that answers from a script and records every call in order,
// so that a test can check the whole conversation of a job with the user.
//
// Each call is recorded as one readable line:
//   chooseInputFile
//   messageBox "TEXT" "CAPTION" 0x30
//   repaint | setWaitCursor | restoreCursor
//   startProgram PROGRAM ARG... show=3
// plus whatever a test adds with note().
#pragma once

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "job/user_side.h"
#include "platform/program_start.h"

namespace verbalix::test {

// The kit is built on the core's own names.
using namespace verbalix::detail;

class ScriptedUserSide : public UserSide {
public:
    // --- the script ---
    // Answers of the file dialog in order; when they run out, the user cancels ("").
    std::deque<std::string> chosenFiles;
    // Buttons pressed in order; when they run out, OK for an OK box and No for Yes/No.
    std::deque<MessageBoxAnswer> answers;
    // Results of startProgram by program name; a program not listed is not found.
    std::map<std::string, StartResult> startResults;

    // --- what happened ---
    std::vector<std::string> calls;
    std::vector<FileDialogSettings> dialogs;
    std::vector<std::vector<std::string>> started;

    static std::string describeMessageBox(std::string_view text, std::string_view caption,
                                          unsigned style) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%x", style);
        return "messageBox \"" + std::string(text) + "\" \"" + std::string(caption) + "\" " + hex;
    }
    static std::string describeStart(const std::vector<std::string>& argv, int showCommand) {
        std::string line = "startProgram";
        for (const std::string& argument : argv) line += " " + argument;
        return line + " show=" + std::to_string(showCommand);
    }

    void note(std::string what) { calls.push_back(std::move(what)); }

    std::string chooseInputFile(const FileDialogSettings& settings) override {
        calls.emplace_back("chooseInputFile");
        dialogs.push_back(settings);
        if (chosenFiles.empty()) return {};
        std::string file = chosenFiles.front();
        chosenFiles.pop_front();
        return file;
    }
    MessageBoxAnswer messageBox(std::string_view text, std::string_view caption,
                                unsigned style) override {
        calls.push_back(describeMessageBox(text, caption, style));
        if (answers.empty())
            return (style & 0xF) == kMbYesNo ? MessageBoxAnswer::no : MessageBoxAnswer::ok;
        const MessageBoxAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void repaint() override { calls.emplace_back("repaint"); }
    void setWaitCursor() override { calls.emplace_back("setWaitCursor"); }
    void restoreCursor() override { calls.emplace_back("restoreCursor"); }
    StartResult startProgram(const std::vector<std::string>& argv, int showCommand) override {
        calls.push_back(describeStart(argv, showCommand));
        started.push_back(argv);
        const auto it = argv.empty() ? startResults.end() : startResults.find(argv[0]);
        return it == startResults.end() ? StartResult::fileNotFound : it->second;
    }
};

}  // namespace verbalix::test
