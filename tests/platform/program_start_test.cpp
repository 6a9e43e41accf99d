// SPDX-License-Identifier: MIT
#include "platform/program_start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace verbalix::detail {
namespace {

namespace fs = std::filesystem;

// Starts real programs through startProgram and checks the StartResult given for each kind of
// name, and that no child of the test program is left afterwards. The helpers find those children
// by reading /proc, so a check for leftovers has to come after the starts it is about and sees a
// child whichever test started it. Scripts and plain files for the tests are made in a temporary
// directory. One test replaces PATH for the whole process while it runs.
struct Child {
    int pid;
    char state;
};

// The processes whose parent is this test program, from /proc.
std::vector<Child> children() {
    std::vector<Child> found;
    const std::string self = std::to_string(::getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string line;
        // A process may end between the listing and this read, and many entries of /proc are not
        // processes; such an entry gives no line and is skipped.
        if (!std::getline(in, line)) continue;
        // The program's name stands in parentheses and may itself hold spaces or a ')', so the
        // last ')' ends it. From "12 (a) b) Z 7 ..." the text at close + 2 is "Z 7 ...", which
        // gives state Z and parent 7.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        std::string parent;
        rest >> state >> parent;
        if (parent == self) found.push_back({std::stoi(entry.path().filename()), state});
    }
    return found;
}

// Waits a while for the started programs to end; a child that is never reaped stays a
// zombie and is still there afterwards.
std::vector<Child> childrenAfterTheyEnd() {
    // At most 500 waits of 10 ms, about five seconds, but the first look that finds no child ends
    // the loop.
    for (int i = 0; i < 500 && !children().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return children();
}

// A file in dir with the given text and permissions.
fs::path fileIn(const test::TempDir& dir, const char* name, const char* text, fs::perms perms) {
    fs::path at = dir.path() / name;
    test::writeFile(at, text);
    // Set after the text is written, since a file with owner_read alone would refuse the write.
    fs::permissions(at, perms);
    return at;
}

bool isOtherFailure(StartResult result) {
    return result != StartResult::started && result != StartResult::fileNotFound &&
           result != StartResult::pathNotFound;
}

TEST(StartProgram, GivesTheOldResultsForEachKindOfName) {
    test::TempDir dir{"start"};
    const auto exec = fs::perms::owner_all;
    const fs::path plain = fileIn(dir, "plain", "just text\n", fs::perms::owner_read);
    const fs::path garbage = fileIn(dir, "garbage", "\x01\x02 not a program\n", exec);
    struct Case {
        std::vector<std::string> argv;
        std::optional<StartResult> expected;  // none: some other failure
    };
    // A drive letter gives pathNotFound even without a backslash, as in c:notepad.exe, while an
    // unknown bare name gives fileNotFound. An empty argv must come back as a failure too.
    const Case cases[] = {
        {{"verbalix-no-such-program"}, StartResult::fileNotFound},
        {{"C:\\WINWORD\\WINWORD.EXE", "x"}, StartResult::pathNotFound},
        {{"C:\\WINDOWS\\WINWORD\\WINWORD.EXE", "x"}, StartResult::pathNotFound},
        {{"c:notepad.exe"}, StartResult::pathNotFound},
        {{"/verbalix-no-such-dir/program"}, StartResult::pathNotFound},
        {{(dir.path() / "missing").string()}, StartResult::fileNotFound},
        {{plain.string()}, std::nullopt},
        {{garbage.string()}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        const StartResult result = startProgram(c.argv, kShowNormal);
        const std::string name = c.argv.empty() ? "(none)" : c.argv[0];
        if (!c.expected) {
            EXPECT_TRUE(isOtherFailure(result)) << name << " gave " << static_cast<int>(result);
        } else {
            EXPECT_EQ(result, *c.expected) << name;
        }
    }
    // A failed start must not leave a child behind either.
    EXPECT_TRUE(childrenAfterTheyEnd().empty());
}

TEST(StartProgram, StartsFromPathAndLeavesNoZombie) {
    EXPECT_EQ(startProgram({"true"}, kShowMaximized), StartResult::started);
    EXPECT_EQ(startProgram({"true", "an argument"}, kShowNormal), StartResult::started);
    // State Z here means the child ended but was never reaped; another state means it outlived the
    // wait.
    for (const Child& child : childrenAfterTheyEnd()) {
        ADD_FAILURE() << "child " << child.pid << " left in state " << child.state;
    }
}

TEST(StartProgram, LooksNamesUpOnPathExactly) {
    test::TempDir dir{"start"};
    // The script names /bin/sh in full and uses only a builtin, so it runs under the replaced
    // PATH.
    fileIn(dir, "WINWORD.EXE", "#!/bin/sh\nexit 0\n", fs::perms::owner_all);
    fileIn(dir, "WRITE.EXE", "#!/bin/sh\nexit 0\n", fs::perms::owner_read);  // not runnable
    const char* saved = std::getenv("PATH");
    // Copied, because setenv may invalidate the text that getenv points to.
    const std::string oldPath = saved != nullptr ? saved : "";
    ::setenv("PATH", dir.path().c_str(), 1);
    EXPECT_EQ(startProgram({"WINWORD.EXE", "x"}, kShowMaximized), StartResult::started);
    EXPECT_EQ(startProgram({"winword.exe", "x"}, kShowMaximized), StartResult::fileNotFound);
    // Looked up by bare name, a file without execute permission counts as not found; named by its
    // full path, as in the table above, it gives another failure.
    EXPECT_EQ(startProgram({"WRITE.EXE", "x"}, kShowMaximized), StartResult::fileNotFound);
    EXPECT_EQ(startProgram({"true"}, kShowMaximized), StartResult::fileNotFound);
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(childrenAfterTheyEnd().empty());
}

TEST(StartProgram, PassesEachArgumentUnchangedWithoutAShell) {
    test::TempDir dir{"start"};
    const std::string argument = "/a dir/it's \"quoted\" $HOME `x` ; *";
    const fs::path out = dir.path() / "out";
    // The shell here is the program under test's control: the second "sh" becomes $0, argument $1
    // and the output path $2. Its printf adds no newline, so the file holds just what arrived.
    ASSERT_EQ(startProgram({"sh", "-c", "printf %s \"$1\" > \"$2\"", "sh", argument, out.string()},
                           kShowNormal),
              StartResult::started);
    // The file is complete only once the shell has ended, so this wait must come before the read.
    ASSERT_TRUE(childrenAfterTheyEnd().empty());
    EXPECT_EQ(test::readFile(out), argument);
}

}  // namespace
}  // namespace verbalix::detail
