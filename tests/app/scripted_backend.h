// SPDX-License-Identifier: MIT
// A DesktopBackend that answers from a script and writes down every call, so that a test
// can drive whole jobs through the real dialog.
#pragma once

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <deque>
#include <string>
#include <vector>

#include "app/desktop_backend.h"

namespace verbalix::test {

// The kit is built on the core's own names.
using namespace verbalix::detail;

class ScriptedBackend : public DesktopBackend {
public:
    std::deque<QString> files;             // answers of the file dialog ("" = cancel)
    std::deque<MessageBoxAnswer> answers;  // answers of the boxes (ok when none is left)
    std::deque<StartResult> starts;        // results of program starts (file not found when none)
    std::vector<std::string> log;
    std::vector<QString> directories;  // where each file dialog opened
    QWidget* expectedOwner = nullptr;
    bool wrongOwner = false;
    bool cursorBusyDuringPrompt = false;

    QString chooseFile(QWidget* owner, const FileDialogSettings& settings,
                       const QString& directory) override {
        note(owner);
        std::string line = "file " + std::string(settings.title) + " |";
        for (const FileType& t : settings.types) {
            line.append(" ").append(t.text).append("=").append(t.pattern);
        }
        line += " | " + std::string(settings.defaultExtension) +
                (settings.fileMustExist ? " must-exist" : "");
        log.push_back(line);
        directories.push_back(directory);
        if (files.empty()) return {};
        QString chosen = files.front();
        files.pop_front();
        return chosen;
    }

    MessageBoxAnswer messageBox(QWidget* owner, std::string_view text, std::string_view caption,
                                unsigned style) override {
        note(owner);
        log.push_back("box " + std::string(caption) + " " + std::to_string(style) + " " +
                      std::string(text));
        if (answers.empty()) return MessageBoxAnswer::ok;
        const MessageBoxAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    StartResult startProgram(const std::vector<std::string>& argv, int showCommand) override {
        std::string line = "start";
        for (const std::string& a : argv) line += " " + a;
        log.push_back(line + " " + std::to_string(showCommand));
        if (starts.empty()) return StartResult::fileNotFound;
        const StartResult result = starts.front();
        starts.pop_front();
        return result;
    }

private:
    void note(QWidget* owner) {
        if (owner != expectedOwner) wrongOwner = true;
        if (QApplication::overrideCursor() != nullptr) cursorBusyDuringPrompt = true;
    }
};

}  // namespace verbalix::test
