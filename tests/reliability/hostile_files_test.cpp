// SPDX-License-Identifier: MIT
// Files that a careless open would hurt: devices and directories as input, an output that
// another job is writing, and an output that has already lost a block.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "io/run_state.h"
#include "io/text_file.h"
#include "platform/raw_files.h"
#include "support/fake_memory.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"
#include "support/temp_dir.h"

namespace verbalix::detail {
namespace {

namespace fs = std::filesystem;
using test::FakeMemory;
using test::FaultyFiles;
using test::MemoryFiles;
using Call = FaultyFiles::Call;
using test::readFile;

struct HostileFiles : ::testing::Test {
    HostileFiles() { std::ofstream(dir / "text.txt") << "text"; }

    // 0 when the name opens for reading (the handle is closed again), else the error.
    int openInput(const fs::path& path) {
        const int handle = files.openForReading(path.string());
        if (handle >= 0) files.close(handle);
        return handle >= 0 ? 0 : handle;
    }

    test::TempDir temp{"hostile"};
    fs::path dir = temp.path();
    PosixRawFiles files;
};

TEST_F(HostileFiles, DevicesAndDirectoriesAreNoInput) {
    fs::create_symlink("/dev/zero", dir / "zero-link");
    struct Case {
        fs::path path;
        int result;
    };
    const Case cases[] = {
        {"/dev/zero", -ENODEV},  // would be read without end
        {"/dev/null", -ENODEV},
        {"/dev/urandom", -ENODEV},
        {dir / "zero-link", -ENODEV},  // a link is judged by what it names
        {dir, -EISDIR},
        {"/", -EISDIR},
        {dir / "text.txt", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(openInput(c.path), c.result) << c.path;

    // A block device, where the machine shows one.
    for (const char* disk : {"/dev/loop0", "/dev/vda", "/dev/sda", "/dev/nvme0n1"}) {
        struct stat info {};
        if (::stat(disk, &info) == 0 && S_ISBLK(info.st_mode)) {
            EXPECT_EQ(openInput(disk), -ENODEV) << disk;
            break;
        }
    }
}

TEST_F(HostileFiles, AnOutputInUseIsRefusedWithoutBeingEmptied) {
    const fs::path output = dir / "OLDSTYLE.TMP";
    std::ofstream(output) << "an older translation";
    const int first = files.openForWriting(output.string(), -1, false);
    ASSERT_GE(first, 0);
    EXPECT_EQ(fs::file_size(output), 0u);  // emptied once the lock was held
    ASSERT_EQ(files.write(first, "first job", 9), 9);

    // Both as the file beside an input and as a name given by the user.
    EXPECT_EQ(files.openForWriting(output.string(), -1, false), -EWOULDBLOCK);
    EXPECT_EQ(files.openForWriting(output.string(), -1, true), -EWOULDBLOCK);
    EXPECT_EQ(readFile(output), "first job");

    ASSERT_EQ(files.close(first), 0);
    const int second = files.openForWriting(output.string(), -1, false);
    EXPECT_GE(second, 0);
    EXPECT_EQ(fs::file_size(output), 0u);
    files.close(second);

    // Devices are not locked: two writers of /dev/null are fine.
    const int a = files.openForWriting("/dev/null", -1, true);
    const int b = files.openForWriting("/dev/null", -1, true);
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    files.close(a);
    files.close(b);
}

// Replaces the input's directory by a symlink to another one between the look at the
// output's name and its open, as another process could while a FIFO input waits.
class SwappedDirectory : public PosixRawFiles {
public:
    SwappedDirectory(fs::path directory, fs::path target)
        : directory_(std::move(directory)), target_(std::move(target)) {}

protected:
    void outputNameChecked(const std::string& /*path*/) override {
        fs::rename(directory_, directory_.string() + ".old");
        fs::create_directory_symlink(target_, directory_);
    }

private:
    fs::path directory_;
    fs::path target_;
};

TEST_F(HostileFiles, TheOutputLandsBesideTheInputWhateverItsDirectoryIsCalledNow) {
    for (const bool named : {false, true}) {
        const fs::path root = dir / (named ? "named" : "derived");
        fs::create_directories(root / "d");
        fs::create_directory(root / "elsewhere");
        std::ofstream(root / "d" / "in.txt") << "text";
        SwappedDirectory swapped(root / "d", root / "elsewhere");
        const int input = swapped.openForReading((root / "d" / "in.txt").string());
        ASSERT_GE(input, 0);
        const int output = swapped.openForWriting((root / "d" / "out.txt").string(), input, named);
        ASSERT_GE(output, 0) << named;
        EXPECT_EQ(swapped.write(output, "x", 1), 1);
        EXPECT_EQ(swapped.close(output), 0);
        EXPECT_EQ(swapped.close(input), 0);
        EXPECT_TRUE(fs::is_symlink(root / "d"));
        EXPECT_EQ(readFile(root / "d.old" / "out.txt"), "x") << named;
        EXPECT_FALSE(fs::exists(root / "elsewhere" / "out.txt")) << named;
    }
}

TEST(FailedOutput, NothingLandsAfterALostBlock) {
    struct Case {
        const char* name;
        bool shortWrite;  // else the second write fails
    };
    for (const Case c : {Case{"failed write", false}, Case{"short write", true}}) {
        MemoryFiles disk;
        FaultyFiles faulty(disk);
        FakeMemory memory;
        SettableClock clock{TimeOfDay{}};
        RunState state({faulty, memory, clock}, RunOptions{2, false, 0});
        if (c.shortWrite) {
            faulty.shortWrite(2, 1);
        } else {
            faulty.failCall(Call::write, 2, ENOSPC);
        }
        openForWriting(state, state.outputText, "out");
        writeOutput(state, "abcd");
        const int lost = takeIoStatus(state);
        EXPECT_NE(lost, 0) << c.name;
        // Taking the status does not make the file whole again: the closing text of a
        // translator would otherwise follow the gap.
        writeOutput(state, "ef");
        endOutputLine(state);
        EXPECT_EQ(state.ioStatus, lost) << c.name;
        EXPECT_EQ(state.lastError, lost) << c.name;
        closeText(state, state.outputText);
        EXPECT_EQ(disk.files["out"], c.shortWrite ? "abc" : "ab") << c.name;
        EXPECT_EQ(faulty.calls(Call::write), 2) << c.name;

        // A new open starts afresh.
        takeIoStatus(state);
        openForWriting(state, state.outputText, "out");
        writeOutput(state, "gh");
        closeText(state, state.outputText);
        EXPECT_EQ(takeIoStatus(state), 0) << c.name;
        EXPECT_EQ(disk.files["out"], "gh") << c.name;
    }
}

}  // namespace
}  // namespace verbalix::detail
