// SPDX-License-Identifier: MIT
#include <array>
#include <string_view>

#include "job/translation_job.h"
#include "platform/program_start.h"

namespace verbalix::detail {
namespace {

struct ViewerRow {
    std::string_view programText;  // the program, then the blank before the path
    int showCommand;
    bool goOnWhenPathNotFound;  // besides going on when the program is not found
};

// Tried in this order until one starts or fails for a reason its row does not go on from.
constexpr std::array<ViewerRow, 7> kViewerChain{{
    {"WINWORD.EXE ", kShowMaximized, false},
    {"C:\\WINWORD\\WINWORD.EXE ", kShowNormal, true},
    {"C:\\WINDOWS\\WINWORD\\WINWORD.EXE ", kShowNormal, true},
    {"WRITE.EXE ", kShowMaximized, false},
    {"WORDPAD.EXE ", kShowMaximized, false},
    {"BREEZEW.EXE ", kShowNormal, false},
    {"NOTEPAD.EXE ", kShowMaximized, false},
}};

// Each program text ends in the blank that separates it from the path.
constexpr bool everyProgramTextEndsInBlank() {
    for (const ViewerRow& row : kViewerChain) {
        if (row.programText.empty() || row.programText.back() != ' ') return false;
    }
    return true;
}
static_assert(everyProgramTextEndsInBlank());

// The editor of the last row stands for the desktop's default application.
constexpr std::string_view kDefaultApplication = "xdg-open";

StartResult start(UserSide& user, std::string_view program, const std::string& path, int show) {
    return user.startProgram({std::string(program), path}, show);
}

bool goesOn(const ViewerRow& row, StartResult result) {
    return result == StartResult::fileNotFound ||
           (row.goOnWhenPathNotFound && result == StartResult::pathNotFound);
}

}  // namespace

void viewerLauncher(const std::string& path, UserSide& user) {
    if (user.messageBox(completionQuestion(path), kDoneCaption, kMbYesNo) !=
        MessageBoxAnswer::yes) {
        return;
    }
    user.repaint();
    if (launchViewer(path, user) == Outcome::viewerNotFound) {
        user.messageBox(outcomeText(Outcome::viewerNotFound), kFailureCaption,
                        kMbOk | kMbIconExclamation);
    }
}

Outcome launchViewer(const std::string& path, UserSide& user) {
    for (const ViewerRow& row : kViewerChain) {
        std::string_view program = row.programText;
        program.remove_suffix(1);
        StartResult result = start(user, program, path, row.showCommand);
        if (&row == &kViewerChain.back() && result == StartResult::fileNotFound) {
            result = start(user, kDefaultApplication, path, row.showCommand);
            return result == StartResult::fileNotFound ? Outcome::viewerNotFound : Outcome::ok;
        }
        if (!goesOn(row, result)) break;
    }
    return Outcome::ok;
}

}  // namespace verbalix::detail
