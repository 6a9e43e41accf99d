// SPDX-License-Identifier: MIT
#include "platform/program_start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace verbalix {
namespace {

namespace fs = std::filesystem;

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
        if (!std::getline(in, line)) continue;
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
    for (int i = 0; i < 500 && !children().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return children();
}

struct TempDir {
    TempDir() {
        char pattern[] = "/tmp/verbalix-start-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path file(const char* name, const char* text, fs::perms perms) const {
        const fs::path at = path / name;
        std::ofstream(at) << text;
        fs::permissions(at, perms);
        return at;
    }
    fs::path path;
};

bool isOtherFailure(int result) {
    return result >= 0 && result < 32 && result != kStartFileNotFound &&
           result != kStartPathNotFound;
}

TEST(StartProgram, GivesTheOldResultsForEachKindOfName) {
    TempDir dir;
    const auto exec = fs::perms::owner_all;
    const fs::path plain = dir.file("plain", "just text\n", fs::perms::owner_read);
    const fs::path garbage = dir.file("garbage", "\x01\x02 not a program\n", exec);
    struct Case {
        std::vector<std::string> argv;
        int expected;  // -1: some other failure below 32
    };
    const Case cases[] = {
        {{"verbalix-no-such-program"}, kStartFileNotFound},
        {{"C:\\WINWORD\\WINWORD.EXE", "x"}, kStartPathNotFound},
        {{"C:\\WINDOWS\\WINWORD\\WINWORD.EXE", "x"}, kStartPathNotFound},
        {{"c:notepad.exe"}, kStartPathNotFound},
        {{"/verbalix-no-such-dir/program"}, kStartPathNotFound},
        {{(dir.path / "missing").string()}, kStartFileNotFound},
        {{plain.string()}, -1},
        {{garbage.string()}, -1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        const int result = startProgram(c.argv, kShowNormal);
        const std::string name = c.argv.empty() ? "(none)" : c.argv[0];
        if (c.expected < 0) {
            EXPECT_TRUE(isOtherFailure(result)) << name << " gave " << result;
        } else {
            EXPECT_EQ(result, c.expected) << name;
        }
    }
    EXPECT_TRUE(childrenAfterTheyEnd().empty());
}

TEST(StartProgram, StartsFromPathAndLeavesNoZombie) {
    EXPECT_GT(startProgram({"true"}, kShowMaximized), 31);
    EXPECT_GT(startProgram({"true", "an argument"}, kShowNormal), 31);
    for (const Child& child : childrenAfterTheyEnd()) {
        ADD_FAILURE() << "child " << child.pid << " left in state " << child.state;
    }
}

TEST(StartProgram, LooksNamesUpOnPathExactly) {
    TempDir dir;
    dir.file("WINWORD.EXE", "#!/bin/sh\nexit 0\n", fs::perms::owner_all);
    dir.file("WRITE.EXE", "#!/bin/sh\nexit 0\n", fs::perms::owner_read);  // not runnable
    const char* saved = std::getenv("PATH");
    const std::string oldPath = saved != nullptr ? saved : "";
    ::setenv("PATH", dir.path.c_str(), 1);
    EXPECT_GT(startProgram({"WINWORD.EXE", "x"}, kShowMaximized), 31);
    EXPECT_EQ(startProgram({"winword.exe", "x"}, kShowMaximized), kStartFileNotFound);
    EXPECT_EQ(startProgram({"WRITE.EXE", "x"}, kShowMaximized), kStartFileNotFound);
    EXPECT_EQ(startProgram({"true"}, kShowMaximized), kStartFileNotFound);
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(childrenAfterTheyEnd().empty());
}

TEST(StartProgram, PassesEachArgumentUnchangedWithoutAShell) {
    TempDir dir;
    const std::string argument = "/a dir/it's \"quoted\" $HOME `x` ; *";
    const fs::path out = dir.path / "out";
    ASSERT_GT(startProgram({"sh", "-c", "printf %s \"$1\" > \"$2\"", "sh", argument, out.string()},
                           kShowNormal),
              31);
    ASSERT_TRUE(childrenAfterTheyEnd().empty());
    std::ifstream in(out);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, argument);
}

}  // namespace
}  // namespace verbalix
