// SPDX-License-Identifier: MIT
#include "io/text_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "io/run_state.h"
#include "support/fake_memory.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"
#include "support/test_texts.h"

namespace verbalix::detail {
namespace {

using test::repeated;

using test::FakeMemory;
using test::FaultyFiles;
using test::MemoryFiles;
using Call = FaultyFiles::Call;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A run state over in-memory files, with faults at hand.
struct Files {
    explicit Files(std::size_t bufferSize, bool lf = false)
        : state({faulty, memory, clock}, RunOptions{bufferSize, lf, 0}) {}

    void openInput(const std::string& bytes) {
        disk.files["in"] = bytes;
        openForReading(state, state.inputText, "in");
        ASSERT_EQ(takeIoStatus(state), 0);
    }
    void openOutput() {
        openForWriting(state, state.outputText, "out");
        ASSERT_EQ(takeIoStatus(state), 0);
    }
    // Reads as a translator does, while the input has not ended: the input lines, each
    // as the pieces it came in.
    std::vector<std::vector<std::string>> readAll() {
        std::vector<std::vector<std::string>> lines;
        bool lineGoesOn = false;
        Line line;
        while (!inputAtEnd(state) && lines.size() < 100) {
            const LinePiece piece = readInputLine(state, line);
            if (!lineGoesOn) lines.emplace_back();
            lines.back().push_back(line.str());
            lineGoesOn = piece == LinePiece::more;
        }
        EXPECT_FALSE(lineGoesOn) << "the last piece of the input goes on";
        return lines;
    }

    MemoryFiles disk;
    FaultyFiles faulty{disk};
    FakeMemory memory;
    SettableClock clock{TimeOfDay{}};
    RunState state;
};

using Pieces = std::vector<std::string>;

struct LineCase {
    const char* name;
    std::string input;
    std::vector<Pieces> lines;  // each input line as the pieces it is read in
};

const std::string k255a = repeated("a", 255);
const std::string kEAcute = "\xc3\xa9";        // two bytes
const std::string kEuro = "\xe2\x82\xac";      // three bytes
const std::string kClef = "\xf0\x9d\x84\x9e";  // four bytes

const LineCase kLineCases[] = {
    {"carriage returns", "ab\rcd\r", {{"ab"}, {"cd"}}},
    {"CR LF", "ab\r\ncd\r\n", {{"ab"}, {"cd"}}},
    {"lone LF", "ab\ncd\n", {{"ab"}, {"cd"}}},
    {"CR LF LF ends an empty line too", "ab\r\n\ncd\r\n", {{"ab"}, {""}, {"cd"}}},
    {"LF CR is two line ends", "ab\n\rcd", {{"ab"}, {""}, {"cd"}}},
    {"empty lines", "\r\r\n\n", {{""}, {""}, {""}}},
    {"last line without end", "ab\r\ncd", {{"ab"}, {"cd"}}},
    {"empty file", "", {}},
    {"Ctrl-Z mid-line ends the input",
     "ab\r\ncd\x1a"
     "ef\r\ngh\r\n",
     {{"ab"}, {"cd"}}},
    {"Ctrl-Z after a line end", "ab\r\n\x1a\r\ncd", {{"ab"}}},
    {"Ctrl-Z first",
     "\x1a"
     "ab",
     {}},
    {"bytes pass unchanged",
     std::string("\0\x80\xff\t x\x0c\r\n", 9),
     {{std::string("\0\x80\xff\t x\x0c", 7)}}},
    // Tabs, other control bytes and 8-bit bytes around the stops, past the first 8 bytes.
    {"stops among control and 8-bit bytes",
     repeated("\x80\t\x19x", 5) + "\r" + repeated("y", 13) +
         "\x1a"
         "z",
     {{repeated("\x80\t\x19x", 5)}, {repeated("y", 13)}}},
    {"300 characters without blanks",
     repeated("a", 300) + "\r\nnext\r\n",
     {{k255a, repeated("a", 45)}, {"next"}}},
    // Blanks at 10, 20, ... 300: the first piece ends with the blank at 250.
    {"300 characters with blanks",
     repeated("abcdefghi ", 30) + "\r\nnext\r\n",
     {{repeated("abcdefghi ", 25), repeated("abcdefghi ", 5)}, {"next"}}},
    {"a tab breaks too",
     repeated("a", 100) + "\t" + repeated("b", 200) + "\n",
     {{repeated("a", 100) + "\t", repeated("b", 200)}}},
    {"1000 characters without line ends",
     repeated("x", 1000),
     {{repeated("x", 255), repeated("x", 255), repeated("x", 255), repeated("x", 235)}}},
    // The carried rest and what follows make a full piece again, broken again.
    {"carried rest fills the next piece",
     " " + repeated("a", 600),
     {{" ", k255a, k255a, repeated("a", 90)}}},
    {"carried rest before a Ctrl-Z",
     repeated("a", 250) + " " + repeated("b", 10) + "\x1a" + "zzz",
     {{repeated("a", 250) + " ", repeated("b", 10)}}},
    {"exactly 255 characters then CR LF", k255a + "\r\nx", {{k255a}, {"x"}}},
    {"exactly 255 characters then LF", k255a + "\nx", {{k255a}, {"x"}}},
    {"exactly 255 characters then the end", k255a, {{k255a}}},
    {"exactly 255 characters then Ctrl-Z",
     k255a + "\x1a"
             "x",
     {{k255a}}},
    {"510 characters then CR LF", repeated("a", 510) + "\r\nx", {{k255a, k255a}, {"x"}}},
    {"510 characters then the end", repeated("a", 510), {{k255a, k255a}}},
    {"blank as the 255th character", repeated("a", 254) + " b", {{repeated("a", 254) + " ", "b"}}},
    {"blank as the 256th character", k255a + " b", {{k255a, " b"}}},
    // Without a blank, a UTF-8 character that the 255th byte would cut begins the next
    // piece; one that ends at 255 stays.
    {"two-byte characters cut at 255",
     repeated(kEAcute, 150),
     {{repeated(kEAcute, 127), repeated(kEAcute, 23)}}},
    {"three-byte characters ending at 255",
     repeated(kEuro, 100),
     {{repeated(kEuro, 85), repeated(kEuro, 15)}}},
    {"three-byte character cut after two bytes",
     "a" + repeated(kEuro, 100),
     {{"a" + repeated(kEuro, 84), repeated(kEuro, 16)}}},
    {"four-byte character cut after three bytes",
     repeated(kClef, 70),
     {{repeated(kClef, 63), repeated(kClef, 7)}}},
    // The piece is judged alone: a lead byte at 255 moves whatever follows it.
    {"lone lead byte at 255", repeated("x", 254) + "\xe9yyy", {{repeated("x", 254), "\xe9yyy"}}},
    {"continuation bytes without a lead stay",
     repeated("\x80", 300),
     {{repeated("\x80", 255), repeated("\x80", 45)}}},
    {"a blank still breaks first",
     repeated(kEAcute, 100) + " " + repeated(kEAcute, 100),
     {{repeated(kEAcute, 100) + " ", repeated(kEAcute, 100)}}},
};

class TextFileAtBufferSize : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TextFileAtBufferSize, ReadsLinesByTheLineRules) {
    for (const LineCase& c : kLineCases) {
        Files files(GetParam());
        files.openInput(c.input);
        EXPECT_THAT(files.readAll(), ElementsAreArray(c.lines)) << c.name;
        EXPECT_TRUE(inputAtEnd(files.state)) << c.name;
        EXPECT_EQ(files.state.ioStatus, 0) << c.name;
        closeText(files.state, files.state.inputText);
    }
}

TEST_P(TextFileAtBufferSize, WritesBytesUnchangedWithTheChosenLineEnd) {
    const std::string text = std::string("a\0\x80\xff\x1a\r", 6) + repeated("xyz", 100);
    for (const bool lf : {false, true}) {
        Files files(GetParam(), lf);
        files.openOutput();
        writeOutput(files.state, text);
        endOutputLine(files.state);
        writeOutput(files.state, "");
        endOutputLine(files.state);
        closeText(files.state, files.state.outputText);
        EXPECT_EQ(takeIoStatus(files.state), 0);
        const std::string end = lf ? "\n" : "\r\n";
        EXPECT_EQ(files.disk.files["out"], text + end + end);
    }
}

// The one-write form gives the same bytes as the two writes, also for a line that fills
// its buffer, where the line end has no room behind the text.
TEST_P(TextFileAtBufferSize, WriteLineAndEndGivesTheSameBytesAsTwoWrites) {
    for (const bool lf : {false, true}) {
        for (const std::string& text :
             {std::string("abc"), std::string("abcdefgh"), std::string()}) {
            Files files(GetParam(), lf);
            files.openOutput();
            LineString<8> line(text);
            writeLineAndEnd(files.state, line);
            EXPECT_FALSE(files.state.ioFailed);
            EXPECT_EQ(line, text);
            closeText(files.state, files.state.outputText);
            EXPECT_EQ(files.disk.files["out"], text + (lf ? "\n" : "\r\n")) << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextFileAtBufferSize, ::testing::Values(1, 2, 128, 65536));

TEST(TextFile, PendingStatusMakesEveryOperationANoOp) {
    Files files(4);
    files.openInput("ab\r\ncd\r\n");
    files.openOutput();
    writeOutput(files.state, "kept");

    files.state.ioStatus = EIO;
    Line line("old");
    readInputLine(files.state, line);
    EXPECT_TRUE(line.empty());
    EXPECT_FALSE(inputAtEnd(files.state));
    writeOutput(files.state, "lost");
    endOutputLine(files.state);
    EXPECT_EQ(files.faulty.calls(Call::read), 0);
    EXPECT_EQ(files.faulty.calls(Call::write), 1);  // "kept" filled the buffer
    EXPECT_EQ(files.state.ioStatus, EIO);

    // Taking the status lets them work again, from where they stood.
    EXPECT_EQ(takeIoStatus(files.state), EIO);
    EXPECT_EQ(files.state.ioStatus, 0);
    readInputLine(files.state, line);
    EXPECT_EQ(line, "ab");
    writeOutput(files.state, "!");
    closeText(files.state, files.state.outputText);
    EXPECT_EQ(files.disk.files["out"], "kept!");
}

TEST(TextFile, RecordIoOutcomeTakesTheStatus) {
    Files files(4);
    files.state.ioStatus = ENOSPC;
    recordIoOutcome(files.state);
    EXPECT_TRUE(files.state.ioFailed);
    EXPECT_EQ(files.state.ioStatus, 0);
    recordIoOutcome(files.state);
    EXPECT_FALSE(files.state.ioFailed);
}

TEST(TextFile, AFailedReadEndsTheLineAndCountsAsNoMoreData) {
    // Buffer of 2: the reads give "ab", "cd", "ef", "\r\n"; the second one fails.
    Files files(2);
    files.faulty.failCall(Call::read, 2, EACCES);
    files.openInput("abcdef\r\n");
    Line line;
    readInputLine(files.state, line);
    EXPECT_EQ(line, "ab");
    EXPECT_EQ(files.state.ioStatus, EACCES);
    EXPECT_EQ(files.state.lastError, EACCES);
    takeIoStatus(files.state);
    // A failed refill seen by inputAtEnd counts as the end of the data.
    files.faulty.failCall(Call::read, 3, EIO);
    EXPECT_TRUE(inputAtEnd(files.state));
    EXPECT_EQ(takeIoStatus(files.state), EIO);
}

TEST(TextFile, FailedOrShortWritesSetTheStatusAndKeepTheFirstError) {
    struct Case {
        const char* name;
        bool shortWrite;  // else the write fails with ENOSPC
        int expectedStatus;
    };
    const Case cases[] = {{"failed write", false, ENOSPC}, {"short write", true, EIO}};
    for (const Case& c : cases) {
        Files files(4);
        if (c.shortWrite) {
            files.faulty.shortWrite(2, 1);
        } else {
            files.faulty.failCall(Call::write, 2, ENOSPC);
        }
        files.faulty.failCall(Call::close, 1, EBADF);
        files.openOutput();
        writeOutput(files.state, "abcdefghij");
        EXPECT_EQ(files.state.ioStatus, c.expectedStatus) << c.name;
        EXPECT_EQ(files.faulty.calls(Call::write), 2) << c.name;  // the rest is not tried
        closeText(files.state, files.state.outputText);
        EXPECT_EQ(files.state.ioStatus, c.expectedStatus) << c.name;
        EXPECT_EQ(files.state.lastError, EBADF) << c.name;
        EXPECT_EQ(files.disk.files["out"], c.shortWrite ? "abcde" : "abcd") << c.name;
        EXPECT_EQ(files.state.outputText.mode, TextFile::Mode::closed) << c.name;
    }
}

TEST(TextFile, CloseFlushesWhateverTheStatusAndReportsItsOwnFailures) {
    {
        Files files(128);
        files.openOutput();
        writeOutput(files.state, "abc");
        files.state.ioStatus = EIO;  // say, a read failed meanwhile
        closeText(files.state, files.state.outputText);
        EXPECT_EQ(files.disk.files["out"], "abc");
        EXPECT_EQ(files.disk.openCount(), 0);
    }
    {
        Files files(128);
        files.faulty.failCall(Call::write, 1, ENOSPC);
        files.openOutput();
        writeOutput(files.state, "abc");
        EXPECT_EQ(files.state.ioStatus, 0);
        closeText(files.state, files.state.outputText);
        EXPECT_EQ(files.state.ioStatus, ENOSPC);
        EXPECT_EQ(files.faulty.calls(Call::close), 1);
        EXPECT_EQ(files.disk.openCount(), 0);
    }
    {
        Files files(128);
        files.faulty.failCall(Call::close, 1, EIO);
        files.openInput("x");
        closeText(files.state, files.state.inputText);
        EXPECT_EQ(files.state.ioStatus, EIO);
        EXPECT_EQ(files.state.inputText.mode, TextFile::Mode::closed);
    }
}

TEST(TextFile, OpenFailuresLeaveTheFileClosedWithTheSystemsError) {
    Files files(128);
    openForReading(files.state, files.state.inputText, "missing");
    EXPECT_EQ(files.state.inputText.mode, TextFile::Mode::closed);
    EXPECT_EQ(takeIoStatus(files.state), ENOENT);

    files.faulty.failCall(Call::openForWriting, 1, EACCES);
    openForWriting(files.state, files.state.outputText, "out");
    EXPECT_EQ(files.state.outputText.mode, TextFile::Mode::closed);
    EXPECT_EQ(takeIoStatus(files.state), EACCES);
    EXPECT_EQ(files.disk.files.count("out"), 0u);
}

TEST(TextFile, AttachedHandlesAreReadWrittenAndClosedThroughTheFiles) {
    Files files(2);
    files.disk.files["stdin"] = "one\ntwo";
    files.disk.files["stdout"] = "";
    const int in = files.disk.openForReading("stdin");
    const int out = files.disk.openForWriting("stdout", -1, true);
    attachForReading(files.state, files.state.inputText, in, "-");
    attachForWriting(files.state, files.state.outputText, out, "-");
    for (const Pieces& line : files.readAll()) {
        writeOutput(files.state, line.front());
        endOutputLine(files.state);
    }
    closeText(files.state, files.state.inputText);
    closeText(files.state, files.state.outputText);
    EXPECT_EQ(takeIoStatus(files.state), 0);
    EXPECT_EQ(files.disk.files["stdout"], "one\r\ntwo\r\n");
    EXPECT_EQ(files.disk.openCount(), 0);
    EXPECT_EQ(files.faulty.calls(Call::close), 2);
}

// An input that arrives in chunks, as through a pipe: a read gives at most the rest of
// the chunk at hand, and between chunks a read would wait for the next one (unless the
// pipe is busy: then the next chunk is always there already). Each read notes what the
// output file held when it began.
class ArrivingInput : public MemoryFiles {
public:
    ArrivingInput(std::vector<std::string> chunks, bool busy)
        : chunks_(std::move(chunks)), busy_(busy) {}

    int openForReading(const std::string&) override { return kInput; }
    long read(int handle, char* buffer, std::size_t size) override {
        if (handle != kInput) return MemoryFiles::read(handle, buffer, size);
        outputAtRead.push_back(files["out"]);
        if (next_ == chunks_.size()) return 0;
        const std::string& chunk = chunks_[next_];
        const std::size_t taken = std::min(size, chunk.size() - at_);
        std::memcpy(buffer, chunk.data() + at_, taken);
        at_ += taken;
        if (at_ == chunk.size()) {
            ++next_;
            at_ = 0;
        }
        return static_cast<long>(taken);
    }
    bool readWouldWait(int handle) override {
        return handle == kInput && !busy_ && at_ == 0 && next_ < chunks_.size();
    }
    int close(int handle) override { return handle == kInput ? 0 : MemoryFiles::close(handle); }

    std::vector<std::string> outputAtRead;

private:
    static constexpr int kInput = 100;
    std::vector<std::string> chunks_;
    bool busy_;
    std::size_t next_ = 0;
    std::size_t at_ = 0;
};

// Copies each line through as a translator would, until the input ends.
void copyLines(RunState& state) {
    Line line;
    while (!inputAtEnd(state)) {
        readInputLine(state, line);
        writeOutput(state, line.view());
        endOutputLine(state);
    }
}

TEST(TextFile, WritesOutWhatIsTranslatedBeforeWaitingForInput) {
    const std::vector<std::string> chunks{"one\n", "two\nthree\r\n", "four"};
    struct Case {
        const char* name;
        bool busy;
        std::vector<std::string> outputAtRead;  // one per read call, the last one at the end
        int writes;
    };
    const Case cases[] = {
        // Nothing buffered before the first read, so nothing to write; the last read finds
        // the end without waiting, and closing writes the rest.
        {"input that keeps the reader waiting",
         false,
         {"", "one\r\n", "one\r\ntwo\r\nthree\r\n", "one\r\ntwo\r\nthree\r\n"},
         3},
        // Input that is there already costs no write of its own.
        {"a busy pipe", true, {"", "", "", ""}, 1},
    };
    for (const Case& c : cases) {
        ArrivingInput files(chunks, c.busy);
        FaultyFiles counted(files);
        FakeMemory memory;
        SettableClock clock{TimeOfDay{}};
        RunState state({counted, memory, clock});
        openForReading(state, state.inputText, "in");
        openForWriting(state, state.outputText, "out");
        copyLines(state);
        closeText(state, state.outputText);
        EXPECT_EQ(takeIoStatus(state), 0) << c.name;
        EXPECT_EQ(files.files["out"], "one\r\ntwo\r\nthree\r\nfour\r\n") << c.name;
        EXPECT_THAT(files.outputAtRead, ElementsAreArray(c.outputAtRead)) << c.name;
        EXPECT_EQ(counted.calls(Call::write), c.writes) << c.name;
        closeText(state, state.inputText);
    }
}

TEST(TextFile, AFailedWriteBeforeWaitingIsReportedAndNothingMoreIsRead) {
    ArrivingInput files({"one\n", "two\n"}, false);
    FaultyFiles faulty(files);
    faulty.failCall(Call::write, 1, ENOSPC);
    FakeMemory memory;
    SettableClock clock{TimeOfDay{}};
    RunState state({faulty, memory, clock});
    openForReading(state, state.inputText, "in");
    openForWriting(state, state.outputText, "out");
    Line line;
    readInputLine(state, line);
    writeOutput(state, line.view());
    // The write before the wait fails: that counts as the end of the data.
    EXPECT_TRUE(inputAtEnd(state));
    EXPECT_EQ(state.ioStatus, ENOSPC);
    EXPECT_EQ(files.outputAtRead.size(), 1u);
    closeText(state, state.outputText);
    closeText(state, state.inputText);
}

}  // namespace
}  // namespace verbalix::detail
