// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "job/translation_job.h"
#include "support/scripted_user_side.h"

namespace verbalix {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::ScriptedUserSide;

const std::string kPath = "/home/u/my texts/it's \"here\"/OLDSTYLE.TMP";

// The start lines of the chain in order, as the desktop records them.
const std::vector<std::string> kChain = {
    "startProgram WINWORD.EXE " + kPath + " show=3",
    "startProgram C:\\WINWORD\\WINWORD.EXE " + kPath + " show=1",
    "startProgram C:\\WINDOWS\\WINWORD\\WINWORD.EXE " + kPath + " show=1",
    "startProgram WRITE.EXE " + kPath + " show=3",
    "startProgram WORDPAD.EXE " + kPath + " show=3",
    "startProgram BREEZEW.EXE " + kPath + " show=1",
    "startProgram NOTEPAD.EXE " + kPath + " show=3",
    "startProgram xdg-open " + kPath + " show=3",
};
const std::string kNotFound = ScriptedUserSide::describeMessageBox(
    "WINWORD.EXE or WRITE.EXE or BREEZEW.EXE or NOTEPAD.EXE not found.", "Hello!", 0x30);

struct ChainCase {
    const char* name;
    std::map<std::string, int> results;  // every other program is not found (2)
    int starts;                          // how many rows of kChain are tried
    bool message;                        // the final message after them
};

const ChainCase kChainCases[] = {
    {"FirstRowStarts", {{"WINWORD.EXE", 33}}, 1, false},
    {"FirstRowPathNotFoundEnds", {{"WINWORD.EXE", 3}}, 1, false},
    {"FirstRowOtherFailureEnds", {{"WINWORD.EXE", 11}}, 1, false},
    {"FixedPathRowsGoOnAtPathNotFound",
     {{"C:\\WINWORD\\WINWORD.EXE", 3}, {"C:\\WINDOWS\\WINWORD\\WINWORD.EXE", 3}, {"WRITE.EXE", 40}},
     4,
     false},
    {"FixedPathRowOtherFailureEnds", {{"C:\\WINWORD\\WINWORD.EXE", 31}}, 2, false},
    {"FixedPathRowStarts", {{"C:\\WINDOWS\\WINWORD\\WINWORD.EXE", 33}}, 3, false},
    {"WriteRowPathNotFoundEnds", {{"WRITE.EXE", 3}}, 4, false},
    {"WordpadStarts", {{"WORDPAD.EXE", 32}}, 5, false},
    {"BreezewOtherFailureEnds", {{"BREEZEW.EXE", 5}}, 6, false},
    {"NotepadStarts", {{"NOTEPAD.EXE", 33}}, 7, false},
    {"NotepadPathNotFoundEnds", {{"NOTEPAD.EXE", 3}}, 7, false},
    {"DefaultApplicationStarts", {{"xdg-open", 33}}, 8, false},
    {"DefaultApplicationFailsOtherwise", {{"xdg-open", 1}}, 8, false},
    {"NothingFound", {}, 8, true},
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class ViewerChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ViewerChain, TriesRowsByTheirGoOnRules) {
    const ChainCase& c = GetParam();
    ScriptedUserSide desktop;
    desktop.answers = {kIdYes};
    desktop.startResults = c.results;
    viewerLauncher(kPath, desktop);

    std::vector<std::string> expected = {
        ScriptedUserSide::describeMessageBox(
            " Translation is in the file " + kPath + "\rDo you wish to to view the translation?",
            "Done!", 4),
        "repaint"};
    expected.insert(expected.end(), kChain.begin(), kChain.begin() + c.starts);
    if (c.message) expected.push_back(kNotFound);
    EXPECT_THAT(desktop.calls, ElementsAreArray(expected));
    // The path is one argument, exactly as given.
    for (const auto& argv : desktop.started) EXPECT_THAT(argv, ElementsAre(::testing::_, kPath));
}

INSTANTIATE_TEST_SUITE_P(Rows, ViewerChain, ::testing::ValuesIn(kChainCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ViewerLauncher, AnythingButYesStartsNothing) {
    for (const int answer : {kIdNo, kIdOk, 0}) {
        ScriptedUserSide desktop;
        desktop.answers = {answer};
        desktop.startResults["WINWORD.EXE"] = 33;
        viewerLauncher("OLDSTYLE.TMP", desktop);
        EXPECT_THAT(desktop.calls,
                    ElementsAre(ScriptedUserSide::describeMessageBox(
                        " Translation is in the file OLDSTYLE.TMP\rDo you wish to to view the "
                        "translation?",
                        "Done!", 4)))
            << answer;
    }
}

TEST(ViewerLauncher, ALongPathIsNeverCut) {
    const std::string path = "/" + std::string(400, 'p') + "/OLDSTYLE.TMP";
    ScriptedUserSide desktop;
    desktop.answers = {kIdYes};
    desktop.startResults["WINWORD.EXE"] = 33;
    viewerLauncher(path, desktop);
    ASSERT_EQ(desktop.started.size(), 1u);
    EXPECT_EQ(desktop.started[0][1], path);
    EXPECT_NE(desktop.calls[0].find(path + "\rDo you"), std::string::npos);
}

}  // namespace
}  // namespace verbalix
