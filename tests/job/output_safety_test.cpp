// SPDX-License-Identifier: MIT
// Whole jobs on real files: an output that would destroy something is refused before
// anything is truncated.
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "job/translation_job.h"
#include "support/fake_memory.h"
#include "support/scripted_user_side.h"
#include "support/temp_dir.h"

namespace verbalix::detail {
namespace {

namespace fs = std::filesystem;
using test::FakeMemory;
using test::ScriptedUserSide;
using ::testing::ElementsAre;

void copyTranslator(RunState& state) {
    state.outOfMemory = false;
    Line line;
    while (!inputAtEnd(state) && !state.ioFailed) {
        readInputLine(state, line);
        writeOutput(state, line.view());
        endOutputLine(state);
        recordIoOutcome(state);
    }
}

const TranslationStyle kOld{"OLDSTYLE.TMP", copyTranslator, true};

using test::readFile;
using test::writeFile;

struct OutputSafety : ::testing::Test {
    OutputSafety() {
        input = dir / "LETTER.TXT";
        output = dir / "OLDSTYLE.TMP";
        writeFile(input, "line\n");
    }

    // The calls after the file dialog.
    std::vector<std::string> run(const fs::path& chosen, const std::string& outputPath = {}) {
        desktop.chosenFiles = {chosen.string()};
        translationJob(kOld, desktop, state, JobFiles{.outputPath = outputPath});
        EXPECT_EQ(state.inputText.mode, TextFile::Mode::closed);
        EXPECT_EQ(state.outputText.mode, TextFile::Mode::closed);
        return {desktop.calls.begin() + 1, desktop.calls.end()};
    }

    test::TempDir temp{"safety"};
    fs::path dir = temp.path(), input, output;
    PosixRawFiles files;
    FakeMemory memory;
    SettableClock clock{TimeOfDay{}};
    RunState state{{files, memory, clock}};
    ScriptedUserSide desktop;
};

const std::string kCannotOpen =
    ScriptedUserSide::describeMessageBox("Cannot open output file", "Hello!", 0x30);

TEST_F(OutputSafety, AnOrdinaryOutputIsReplaced) {
    writeFile(output, "an older translation that is longer\r\n");
    run(input);
    EXPECT_EQ(readFile(output), "line\r\n");
    struct stat info {};
    ASSERT_EQ(::lstat(output.c_str(), &info), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666u & ~mask);
}

TEST_F(OutputSafety, ASymlinkAsOutputIsRefusedAndItsTargetUntouched) {
    const fs::path target = dir / "target.txt";
    writeFile(target, "keep me");
    fs::create_symlink(target, output);
    EXPECT_THAT(run(input), ElementsAre(kCannotOpen));
    EXPECT_EQ(readFile(target), "keep me");

    // A dangling one would create its target.
    fs::remove(output);
    fs::create_symlink(dir / "nowhere.txt", output);
    desktop.calls.clear();
    EXPECT_THAT(run(input), ElementsAre(kCannotOpen));
    EXPECT_FALSE(fs::exists(dir / "nowhere.txt"));
}

TEST_F(OutputSafety, TheInputItselfIsNeverEmptied) {
    // Chosen directly: the output of the style is the input.
    writeFile(output, "precious\n");
    EXPECT_THAT(run(output), ElementsAre(kCannotOpen));
    EXPECT_EQ(readFile(output), "precious\n");

    // Reached through a hard link.
    fs::remove(output);
    fs::create_hard_link(input, output);
    desktop.calls.clear();
    EXPECT_THAT(run(input), ElementsAre(kCannotOpen));
    EXPECT_EQ(readFile(input), "line\n");

    // Named by the caller under another name.
    desktop.calls.clear();
    EXPECT_THAT(run(input, (dir / "." / "LETTER.TXT").string()), ElementsAre(kCannotOpen));
    EXPECT_EQ(readFile(input), "line\n");
    EXPECT_FALSE(state.ioFailed);
}

TEST_F(OutputSafety, ADirectoryIsNeitherInputNorOutput) {
    fs::create_directory(dir / "sub");
    EXPECT_THAT(run(dir / "sub"), ElementsAre(ScriptedUserSide::describeMessageBox(
                                      "File not found", "Hello!", 0x30)));

    fs::create_directory(output);
    desktop.calls.clear();
    EXPECT_THAT(run(input), ElementsAre(kCannotOpen));
    EXPECT_TRUE(fs::is_directory(output));
}

TEST_F(OutputSafety, ADeviceIsAnOutputOnlyWhenTheUserNamedIt) {
    // /dev/full takes the open and fails the write: an I/O error, never a success.
    EXPECT_THAT(run(input, "/dev/full"), ElementsAre("repaint", "setWaitCursor", "restoreCursor",
                                                     ScriptedUserSide::describeMessageBox(
                                                         "Input/Output error", "Hello!", 0x30)));
    EXPECT_EQ(state.lastError, ENOSPC);

    // Beside the input, anything but an ordinary file is refused before it is opened.
    ASSERT_EQ(::mkfifo(output.c_str(), 0600), 0);
    desktop.calls.clear();
    EXPECT_THAT(run(input), ElementsAre(kCannotOpen));
}

}  // namespace
}  // namespace verbalix::detail
