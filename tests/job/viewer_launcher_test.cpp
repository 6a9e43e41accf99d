// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "job/translation_job.h"
#include "support/scripted_user_side.h"

namespace verbalix::detail {
namespace {

using test::ScriptedUserSide;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The spaces, the apostrophe and the double quotes are there on purpose: a launcher that split the
// path at blanks or passed it through a shell unquoted would not deliver it whole.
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
// Built with the same formatter as the desktop's own records, so it can be compared with them as
// plain text. It names four programs, while rows such as WORDPAD.EXE and xdg-open are tried
// without being named.
const std::string kNotFound = ScriptedUserSide::describeMessageBox(
    "WINWORD.EXE or WRITE.EXE or BREEZEW.EXE or NOTEPAD.EXE not found.", "Hello!", 0x30);

// One run through the chain. The keys of results are spelled exactly as the program in the kChain
// row; a misspelled key would count as not found.
struct ChainCase {
    const char* name;
    std::map<std::string, StartResult> results;  // every other program is not found
    int starts;                                  // how many rows of kChain are tried
    bool message;                                // the final message after them
};

// A row goes on when its program is not found; the two rows with a fixed path also go on at
// pathNotFound. In FixedPathRowsGoOnAtPathNotFound, row 1 is not in the map, rows 2 and 3 answer
// pathNotFound and WRITE.EXE starts, which makes 4. The message needs all eight rows to be not
// found: another failure of xdg-open ends without it.
const ChainCase kChainCases[] = {
    {"FirstRowStarts", {{"WINWORD.EXE", StartResult::started}}, 1, false},
    {"FirstRowPathNotFoundEnds", {{"WINWORD.EXE", StartResult::pathNotFound}}, 1, false},
    {"FirstRowOtherFailureEnds", {{"WINWORD.EXE", StartResult::invalidProgram}}, 1, false},
    {"FixedPathRowsGoOnAtPathNotFound",
     {{"C:\\WINWORD\\WINWORD.EXE", StartResult::pathNotFound},
      {"C:\\WINDOWS\\WINWORD\\WINWORD.EXE", StartResult::pathNotFound},
      {"WRITE.EXE", StartResult::started}},
     4,
     false},
    {"FixedPathRowOtherFailureEnds",
     {{"C:\\WINWORD\\WINWORD.EXE", StartResult::otherFailure}},
     2,
     false},
    {"FixedPathRowStarts", {{"C:\\WINDOWS\\WINWORD\\WINWORD.EXE", StartResult::started}}, 3, false},
    {"WriteRowPathNotFoundEnds", {{"WRITE.EXE", StartResult::pathNotFound}}, 4, false},
    {"WordpadStarts", {{"WORDPAD.EXE", StartResult::started}}, 5, false},
    {"BreezewOtherFailureEnds", {{"BREEZEW.EXE", StartResult::accessDenied}}, 6, false},
    {"NotepadStarts", {{"NOTEPAD.EXE", StartResult::started}}, 7, false},
    {"NotepadPathNotFoundEnds", {{"NOTEPAD.EXE", StartResult::pathNotFound}}, 7, false},
    {"DefaultApplicationStarts", {{"xdg-open", StartResult::started}}, 8, false},
    {"DefaultApplicationFailsOtherwise", {{"xdg-open", StartResult::otherFailure}}, 8, false},
    {"NothingFound", {}, 8, true},
};

// GoogleTest finds this overload through the namespace of ChainCase and prints the case name in
// failures instead of the raw bytes of the struct.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class ViewerChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ViewerChain, TriesRowsByTheirGoOnRules) {
    const ChainCase& c = GetParam();
    ScriptedUserSide desktop;
    desktop.answers = {MessageBoxAnswer::yes};
    desktop.startResults = c.results;
    viewerLauncher(kPath, desktop);

    // The question and the repaint come before the first start. Whole strings are compared, so
    // blanks, the carriage return and the wording must match exactly.
    std::vector<std::string> expected = {
        ScriptedUserSide::describeMessageBox(
            " Translation is in the file " + kPath + "\rDo you wish to to view the translation?",
            "Done!", 4),
        "repaint"};
    // Takes the first rows of kChain: starts = 4 ends with WRITE.EXE. The number must not exceed
    // the length of kChain.
    expected.insert(expected.end(), kChain.begin(), kChain.begin() + c.starts);
    if (c.message) expected.push_back(kNotFound);
    EXPECT_THAT(desktop.calls, ElementsAreArray(expected));
    // The path is one argument, exactly as given.
    for (const auto& argv : desktop.started) EXPECT_THAT(argv, ElementsAre(::testing::_, kPath));
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ViewerChain, ::testing::ValuesIn(kChainCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ViewerLauncher, AnythingButYesStartsNothing) {
    for (const MessageBoxAnswer answer :
         {MessageBoxAnswer::no, MessageBoxAnswer::ok, MessageBoxAnswer::cancel}) {
        ScriptedUserSide desktop;
        desktop.answers = {answer};
        // The first row would succeed here, so a launch after a wrong answer would show up as an
        // additional record.
        desktop.startResults["WINWORD.EXE"] = StartResult::started;
        viewerLauncher("OLDSTYLE.TMP", desktop);
        EXPECT_THAT(desktop.calls,
                    ElementsAre(ScriptedUserSide::describeMessageBox(
                        " Translation is in the file OLDSTYLE.TMP\rDo you wish to to view the "
                        "translation?",
                        "Done!", 4)))
            << static_cast<int>(answer);
    }
}

// The path has 1 + 400 + 13 = 414 characters, and both the argument and the question must carry
// all of them.
TEST(ViewerLauncher, ALongPathIsNeverCut) {
    const std::string path = "/" + std::string(400, 'p') + "/OLDSTYLE.TMP";
    ScriptedUserSide desktop;
    desktop.answers = {MessageBoxAnswer::yes};
    desktop.startResults["WINWORD.EXE"] = StartResult::started;
    viewerLauncher(path, desktop);
    // Ends the test here if nothing was started, since the next line indexes the first start.
    ASSERT_EQ(desktop.started.size(), 1u);
    EXPECT_EQ(desktop.started[0][1], path);
    // The search includes the words after the path, so a path that lost its end in the message is
    // not found.
    EXPECT_NE(desktop.calls[0].find(path + "\rDo you"), std::string::npos);
}

}  // namespace
}  // namespace verbalix::detail
