// SPDX-License-Identifier: MIT
#include "platform/raw_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "support/temp_dir.h"

namespace verbalix::detail {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// Tries the POSIX file layer on real files, links, FIFOs and devices: which names it opens for
// writing, what becomes of a file already there, and how errors come back. A successful call gives
// a handle or a count, or 0 for a close, and a failed one the negated errno value, so results are
// compared with values such as -ELOOP. Each test has its own fixture and so a fresh directory, in
// which in.txt already holds "input text". A subclass steps in between the look at an output's
// name and its open.
struct RawFilesTest : ::testing::Test {
    RawFilesTest() { std::ofstream(dir / "in.txt") << "input text"; }

    // The result of opening for writing; a handle is closed again at once.
    int openOutput(const fs::path& path, int inputHandle, bool namedByUser) {
        const int handle = files.openForWriting(path.string(), inputHandle, namedByUser);
        if (handle >= 0) files.close(handle);
        // The number of a valid handle depends on what else is open, so success is folded to 0,
        // while a failure keeps its code.
        return handle >= 0 ? 0 : handle;
    }

    test::TempDir temp{"raw"};
    // Must stay below temp: members are initialized in the order of declaration, and this takes
    // its path from it.
    fs::path dir = temp.path();
    PosixRawFiles files;
};

TEST_F(RawFilesTest, OutputRefusalsDependOnWhatTheNameIs) {
    const int input = files.openForReading((dir / "in.txt").string());
    ASSERT_GE(input, 0);
    fs::create_symlink(dir / "in.txt", dir / "link");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    fs::create_hard_link(dir / "in.txt", dir / "hard");
    fs::create_directory(dir / "sub");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::ofstream(dir / "other.txt") << "other";

    struct Case {
        fs::path path;
        int derived;  // result beside the input
        int named;    // result when the user named it
    };
    // A symlink is refused whatever it leads to, so link and dangling both give -ELOOP. The names
    // hard and in.txt are the open input itself and give -EINVAL.
    const Case cases[] = {
        {dir / "new.txt", 0, 0},
        {dir / "other.txt", 0, 0},
        {dir / "link", -ELOOP, -ELOOP},
        {dir / "dangling", -ELOOP, -ELOOP},
        {dir / "hard", -EINVAL, -EINVAL},
        {dir / "in.txt", -EINVAL, -EINVAL},
        {dir / "sub", -EISDIR, -EISDIR},
        {dir / "fifo", -EINVAL, -EINVAL},  // named: not opened here, it would wait
        {"/dev/null", -EINVAL, 0},
        {dir / "no-dir" / "x", -ENOENT, -ENOENT},
    };
    // Except for the FIFO, each name is opened twice, so new.txt is created by the first open and
    // met as an existing file by the second.
    for (const Case& c : cases) {
        EXPECT_EQ(openOutput(c.path, input, false), c.derived) << c.path;
        if (c.path.filename() != "fifo") {
            EXPECT_EQ(openOutput(c.path, input, true), c.named) << c.path;
        }
    }
    // An open that followed the dangling link could have created its target.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    std::ifstream in(dir / "in.txt");
    std::string text;
    std::getline(in, text);
    // The input was tried as output under three names; had one of them been opened and emptied,
    // this text would be gone.
    EXPECT_EQ(text, "input text");
    EXPECT_EQ(fs::file_size(dir / "other.txt"), 0u);  // replaced as before
    files.close(input);
}

// Puts a FIFO in place of the output's name between the look and the open, as another
// process could.
class RacedFiles : public PosixRawFiles {
public:
    ~RacedFiles() override {
        if (reader_ >= 0) ::close(reader_);
    }

protected:
    // The unlink may fail when there was no output yet, which does no harm: mkfifo makes the FIFO
    // in both cases. O_NONBLOCK lets the read end open at once although there is no writer.
    void outputNameChecked(const std::string& path) override {
        ::unlink(path.c_str());
        ::mkfifo(path.c_str(), 0600);
        // A reader, so that an open that waits for one does not hang the test.
        reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }

private:
    // Stays open until destruction, so the FIFO still has its reader when openForWriting reaches
    // the open.
    int reader_ = -1;
};

TEST_F(RawFilesTest, AFifoPutInPlaceOfTheOutputAfterTheLookIsRefused) {
    struct Case {
        const char* name;
        bool existed;  // an older output was there when the name was looked at
        bool namedByUser;
    };
    const Case cases[] = {
        {"older output", true, false},
        {"named older output", true, true},
        {"no output yet", false, false},
        {"named, no output yet", false, true},
    };
    for (const Case& c : cases) {
        const fs::path output = dir / "OLDSTYLE.TMP";
        // The round before leaves its FIFO under this name. Without the removal the next look
        // would already see it, and writing the older text to it could hang.
        fs::remove(output);
        if (c.existed) writeFile(output, "older");
        RacedFiles raced;
        const int handle = raced.openForWriting(output.string(), -1, c.namedByUser);
        if (handle >= 0) raced.close(handle);
        // Without a reader, a non-blocking open of a FIFO for writing fails with ENXIO. Here there
        // is one, so -EINVAL shows that the FIFO itself was refused.
        EXPECT_EQ(handle, -EINVAL) << c.name;
    }
}

TEST_F(RawFilesTest, AnOpenedOutputBlocksAsUsual) {
    for (const auto& [path, named] : {std::pair{dir / "out.txt", false}, {"/dev/null", true}}) {
        const int handle = files.openForWriting(path.string(), -1, named);
        ASSERT_GE(handle, 0) << path;
        // With O_NONBLOCK left on, a later write to a slow device could fail with EAGAIN instead
        // of waiting.
        EXPECT_EQ(::fcntl(handle, F_GETFL) & O_NONBLOCK, 0) << path;
        files.close(handle);
    }
}

TEST_F(RawFilesTest, AnOutputWithASecondNameIsReplacedAndTheOtherNameKept) {
    for (const bool named : {false, true}) {
        const fs::path other = dir / "important.txt";
        const fs::path output = dir / "OLDSTYLE.TMP";
        // create_hard_link fails if the name exists, and the first round leaves its output there.
        fs::remove(output);
        writeFile(other, "important");
        fs::create_hard_link(other, output);

        const int handle = files.openForWriting(output.string(), -1, named);
        ASSERT_GE(handle, 0) << named;
        ASSERT_EQ(files.write(handle, "translation", 11), 11);
        EXPECT_EQ(files.close(handle), 0);
        EXPECT_EQ(readFile(other), "important") << named;
        EXPECT_EQ(readFile(output), "translation") << named;
        // The count falls from 2 to 1 because the output's name now belongs to a new file.
        // Emptying the old file in place would have kept the count at 2 and lost the other name's
        // text.
        EXPECT_EQ(fs::hard_link_count(other), 1u) << named;
        EXPECT_EQ(fs::hard_link_count(output), 1u) << named;
    }
}

TEST_F(RawFilesTest, ALinkedOutputInUseIsNeitherReplacedNorEmptied) {
    const fs::path other = dir / "important.txt";
    const fs::path output = dir / "OLDSTYLE.TMP";
    writeFile(other, "important");
    fs::create_hard_link(other, output);
    const int holder = ::open(output.c_str(), O_RDONLY | O_CLOEXEC);
    // A flock lock belongs to one open of the file, so it also stands against a second open within
    // this same process.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_EQ(files.openForWriting(output.string(), -1, false), -EWOULDBLOCK);
    // Still 2, so the name was not unlinked; the text below shows that the file was not emptied
    // either.
    EXPECT_EQ(fs::hard_link_count(other), 2u);
    EXPECT_EQ(readFile(output), "important");
    ::close(holder);
}

TEST_F(RawFilesTest, SameRegularFileMeansOneOrdinaryFile) {
    fs::create_hard_link(dir / "in.txt", dir / "hard");
    std::ofstream(dir / "other.txt") << "other";
    const int in = ::open((dir / "in.txt").c_str(), O_RDONLY | O_CLOEXEC);
    const int again = ::open((dir / "in.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const int hard = ::open((dir / "hard").c_str(), O_RDONLY | O_CLOEXEC);
    const int other = ::open((dir / "other.txt").c_str(), O_RDONLY | O_CLOEXEC);
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int nullAgain = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // The two handles come from separate opens with different access modes, so it is the file
    // behind them that counts, not the handle.
    EXPECT_TRUE(sameRegularFile(in, again));
    EXPECT_TRUE(sameRegularFile(in, hard));
    EXPECT_FALSE(sameRegularFile(in, other));
    EXPECT_FALSE(sameRegularFile(null, nullAgain));  // a terminal read and written is fine
    // A handle that is not open matches no file.
    EXPECT_FALSE(sameRegularFile(in, -1));
    for (const int handle : {in, again, hard, other, null, nullAgain}) ::close(handle);
}

TEST_F(RawFilesTest, ADeviceMayBeReadAndWrittenAtOnce) {
    // Devices are not read as input files, but standard input may be one.
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(input, 0);
    // Input and output are the same device here, yet the refusal for writing over the input
    // concerns regular files only.
    EXPECT_EQ(openOutput("/dev/null", input, true), 0);
    ::close(input);
}

TEST_F(RawFilesTest, ReadingRefusesADirectoryAndReadsAFifoAsAStream) {
    EXPECT_EQ(files.openForReading(dir.string()), -EISDIR);
    EXPECT_EQ(files.openForReading((dir / "missing").string()), -ENOENT);

    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading waits for a writer and the other way round, so the two ends need
    // separate threads.
    std::thread writer([&] {
        const int out = ::open(fifo.c_str(), O_WRONLY);
        (void)!::write(out, "abc", 3);
        ::close(out);
    });
    const int handle = files.openForReading(fifo.string());
    ASSERT_GE(handle, 0);
    std::string got;
    char buffer[16];
    // A FIFO may deliver its bytes in pieces; a read gives 0 once it is empty and the writer has
    // closed its end.
    for (long n; (n = files.read(handle, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    writer.join();
    EXPECT_EQ(got, "abc");
    EXPECT_EQ(files.close(handle), 0);
}

TEST_F(RawFilesTest, WritesWholeBlocksAndReportsTheSystemsErrors) {
    const std::string block(100000, 'x');
    const int out = files.openForWriting((dir / "out").string(), -1, false);
    ASSERT_GE(out, 0);
    EXPECT_EQ(files.write(out, block.data(), block.size()), 100000);
    EXPECT_EQ(files.close(out), 0);
    EXPECT_EQ(fs::file_size(dir / "out"), 100000u);

    const int full = files.openForWriting("/dev/full", -1, true);
    ASSERT_GE(full, 0);
    // /dev/full opens like an ordinary device but fails writes with ENOSPC, so the error must come
    // from write itself; the close after it still succeeds.
    EXPECT_EQ(files.write(full, block.data(), 10), -ENOSPC);
    EXPECT_EQ(files.close(full), 0);
    // Nothing is opened since the close, so the number is still unused and the read fails without
    // needing a buffer.
    EXPECT_EQ(files.read(full, nullptr, 0), -EBADF);
}

}  // namespace
}  // namespace verbalix::detail
