// SPDX-License-Identifier: MIT
// verbalix-cli through its real binary: exit codes, messages, the file jobs of one run,
// the filter, and agreement with the same jobs run through the library.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "io/run_state.h"
#include "job/translation_job.h"
#include "job/user_side.h"
#include "modern/modern_translator.h"
#include "oldstyle/old_fashioned_translator.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/raw_files.h"
#include "support/program_run.h"
#include "support/scripted_user_side.h"
#include "support/temp_dir.h"
#include "verbalix/version.h"

namespace verbalix::detail {
namespace {

namespace fs = std::filesystem;

// An empty input in old-fashioned style: the opening empty line, then the closing draw.
// Below 50 it adds two empty lines, the blessing and one more before the final one.
const std::string kBlessed = "\r\n\r\n\r\nMay God bless thee\r\n\r\n\r\n";
const std::string kUnblessed = "\r\n\r\n";
const std::string kBlessedLf = "\n\n\nMay God bless thee\n\n\n";

using test::readFile;
using test::ScriptedUserSide;
using test::writeFile;

// For a run's stdoutTo: the program starts with its standard output closed.
const std::string kClosed = "<closed>";

using Outcome = test::ProgramOutcome;

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.empty());
        work_ = root_ / "work";
        fs::create_directories(work_ / "adir");
        writeFile(work_ / "letter.txt", readFile(VERBALIX_SAMPLE));
        for (const char* dir : {".", "e", "d1", "d2", "d3"}) {
            writeFile(work_ / dir / "empty.txt", "");
        }
    }

    // A path as the program sees it: relative ones lie in the working directory.
    fs::path inWork(const std::string& path) const {
        return path.starts_with("/") ? fs::path(path) : work_ / path;
    }

    // Runs the binary in work_ with stdin from stdinFrom and stdout captured, or sent to
    // stdoutTo (kClosed: no standard output at all), or to the descriptor stdoutFd.
    Outcome run(const std::vector<std::string>& args, const std::string& stdinFrom = "/dev/null",
                const std::string& stdoutTo = {}, int stdoutFd = -1) {
        const bool closed = stdoutTo == kClosed;
        Outcome outcome = test::runProgram(VERBALIX_CLI, args,
                                           {.directory = work_,
                                            .stdinPath = inWork(stdinFrom).string(),
                                            .stdoutPath = closed ? std::string() : stdoutTo,
                                            .stdoutFd = stdoutFd,
                                            .stdoutClosed = closed,
                                            .environment = environment_});
        EXPECT_NE(outcome.exitCode, -1) << "verbalix-cli did not start";
        return outcome;
    }

    test::TempDir temp_{"cli"};
    fs::path root_ = temp_.path();
    fs::path work_;
    std::vector<std::string> environment_;  // empty: the test's own
};

// ---------------------------------------------------------------------------------------
// Exit codes and messages.

enum class Match { exact, prefix, contains };

struct MessageCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    Match outMatch;
    std::string out;
    Match errMatch;
    std::string err;
    std::string stdinFrom = "/dev/null";
    std::string stdoutTo = {};
};

bool matches(Match match, const std::string& actual, const std::string& expected) {
    switch (match) {
        case Match::exact:
            return actual == expected;
        case Match::prefix:
            return actual.starts_with(expected);
        case Match::contains:
            return actual.find(expected) != std::string::npos;
    }
    return false;
}

// gtest prints a row by its name rather than as raw bytes.
template <class Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Names each instance of a table-driven test after its row.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& row) const {
        return row.param.name;
    }
};
constexpr CaseName kCaseName;

const std::string kUsage = "verbalix-cli: ";
const std::string kNoSpace = "Input/Output error (No space left on device)\n";
const std::string kWriteErrorNoSpace = "verbalix-cli: write error: No space left on device\n";
const std::string kWriteErrorClosed = "verbalix-cli: write error: Bad file descriptor\n";

// clang-format off
const MessageCase kMessageCases[] = {
    {"NoStyle", {}, 2, Match::exact, "", Match::prefix, kUsage},
    {"UnknownStyle", {"ancient", "letter.txt"}, 2, Match::exact, "", Match::prefix, kUsage},
    {"UnknownOption", {"old", "--bogus"}, 2, Match::exact, "", Match::prefix, kUsage},
    {"OutputWithTwoFiles", {"old", "-o", "x", "letter.txt", "letter.txt"}, 2, Match::exact, "",
     Match::prefix, kUsage + "-o needs exactly one FILE\n"},
    {"OutputWithoutFile", {"old", "-o", "x"}, 2, Match::exact, "", Match::prefix, kUsage},
    {"OutputNamedForStdin", {"old", "-o", "x", "-"}, 2, Match::exact, "", Match::prefix, kUsage},
    {"StdinAmongFiles", {"old", "letter.txt", "-"}, 2, Match::exact, "", Match::prefix, kUsage},
    {"ViewOfFilter", {"old", "--view"}, 2, Match::exact, "", Match::prefix, kUsage},
    {"ClockHourOutOfRange", {"old", "--clock", "24:00:00.00"}, 2, Match::exact, "",
     Match::prefix, kUsage},
    {"ClockMinuteOutOfRange", {"old", "--clock", "12:60:00.00"}, 2, Match::exact, "",
     Match::prefix, kUsage},
    {"ClockWithoutHundredths", {"old", "--clock", "12:34:56"}, 2, Match::exact, "",
     Match::prefix, kUsage},
    {"ClockOneDigitHour", {"old", "--clock", "1:02:03.04"}, 2, Match::exact, "", Match::prefix,
     kUsage},
    {"ClockLetter", {"old", "--clock", "12:34:56.7x"}, 2, Match::exact, "", Match::prefix,
     kUsage},
    {"SeedNegative", {"old", "--seed", "-1"}, 2, Match::exact, "", Match::prefix, kUsage},
    {"SeedTooLarge", {"old", "--seed", "4294967296"}, 2, Match::exact, "", Match::prefix,
     kUsage},
    {"SeedNotNumber", {"old", "--seed", "12a"}, 2, Match::exact, "", Match::prefix, kUsage},
    {"SeedLargest", {"old", "--seed", "4294967295", "empty.txt"}, 0, Match::exact,
     "OLDSTYLE.TMP\n", Match::exact, ""},
    {"ClockLargest", {"old", "--clock", "23:59:59.99", "empty.txt"}, 0, Match::exact,
     "OLDSTYLE.TMP\n", Match::exact, ""},
    {"Help", {"--help"}, 0, Match::contains, "--clock HH:MM:SS.CC", Match::exact, ""},
    {"Version", {"--version"}, 0, Match::exact, "verbalix-cli " + std::string(kVersion) + "\n",
     Match::exact, ""},
    {"HelpOnFullStdout", {"--help"}, 1, Match::exact, "", Match::exact, kWriteErrorNoSpace,
     "/dev/null", "/dev/full"},
    {"VersionOnFullStdout", {"--version"}, 1, Match::exact, "", Match::exact,
     kWriteErrorNoSpace, "/dev/null", "/dev/full"},
    {"HelpOnClosedStdout", {"--help"}, 1, Match::exact, "", Match::exact, kWriteErrorClosed,
     "/dev/null", kClosed},
    {"VersionOnClosedStdout", {"--version"}, 1, Match::exact, "", Match::exact,
     kWriteErrorClosed, "/dev/null", kClosed},
    {"MissingFile", {"old", "nosuch.txt"}, 1, Match::exact, "", Match::exact,
     "verbalix-cli: nosuch.txt: File not found (No such file or directory)\n"},
    {"DirectoryAsFile", {"old", "adir"}, 1, Match::exact, "", Match::exact,
     "verbalix-cli: adir: File not found (Is a directory)\n"},
    {"EmptyFileName", {"old", ""}, 1, Match::exact, "", Match::exact,
     "verbalix-cli: : File not found (No such file or directory)\n"},
    {"OutputDeviceFull", {"old", "-o", "/dev/full", "letter.txt"}, 1, Match::exact, "",
     Match::exact, "verbalix-cli: /dev/full: " + kNoSpace},
    {"StdoutFullFromFile", {"old", "-o", "-", "letter.txt"}, 1, Match::exact, "",
     Match::exact, "verbalix-cli: -: " + kNoSpace, "/dev/null", "/dev/full"},
    {"FilterStdoutFull", {"old"}, 1, Match::exact, "", Match::exact,
     "verbalix-cli: -: " + kNoSpace, "letter.txt", "/dev/full"},
    {"PathOnFullStdout", {"old", "empty.txt"}, 1, Match::exact, "", Match::exact,
     "verbalix-cli: -: " + kNoSpace, "/dev/null", "/dev/full"},
};
// clang-format on

class CliMessageTest : public CliTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(CliMessageTest, ExitCodeAndMessages) {
    const MessageCase& c = GetParam();
    const Outcome outcome = run(c.args, c.stdinFrom, c.stdoutTo);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_TRUE(matches(c.outMatch, outcome.out, c.out)) << "stdout: " << outcome.out;
    EXPECT_TRUE(matches(c.errMatch, outcome.err, c.err)) << "stderr: " << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, CliMessageTest, ::testing::ValuesIn(kMessageCases), kCaseName);

TEST_F(CliTest, OutputThatIsTheInputIsRefusedAndTheInputKept) {
    const std::string text = "It was here.\r\n";
    writeFile(work_ / "OLDSTYLE.TMP", text);
    const Outcome outcome = run({"old", "OLDSTYLE.TMP"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(outcome.err.starts_with("verbalix-cli: OLDSTYLE.TMP: Cannot open output file"))
        << outcome.err;
    EXPECT_EQ(readFile(work_ / "OLDSTYLE.TMP"), text);
}

TEST_F(CliTest, ViewWithNoViewerProgramReportsTheChain) {
    fs::create_directories(root_ / "no-programs");
    environment_ = {"PATH=" + (root_ / "no-programs").string()};
    const Outcome outcome = run({"old", "--view", "empty.txt"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "OLDSTYLE.TMP\n");
    EXPECT_EQ(outcome.err,
              "verbalix-cli: OLDSTYLE.TMP: WINWORD.EXE or WRITE.EXE or BREEZEW.EXE or "
              "NOTEPAD.EXE not found.\n");
}

TEST_F(CliTest, BrokenPipeEndsQuietly) {
    // Enough text that the output fills more than one 64 KiB buffer.
    std::string big;
    while (big.size() < std::size_t{300} * 1024) big += readFile(VERBALIX_SAMPLE);
    writeFile(work_ / "big.txt", big);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    const Outcome outcome = run({"old"}, "big.txt", {}, pipeEnds[1]);
    close(pipeEnds[1]);
    EXPECT_EQ(outcome.exitCode, 128 + SIGPIPE);
    EXPECT_EQ(outcome.err, "");
}

// ---------------------------------------------------------------------------------------
// The filter answers each line as it comes, through pipes that the test keeps open.

// verbalix-cli between two pipes that the test holds, with the test's stderr.
class PipedCli {
public:
    PipedCli(const std::vector<std::string>& args, const fs::path& directory) {
        int in[2];
        int out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string workPath = directory.string();
        posix_spawn_file_actions_addchdir_np(&actions, workPath.c_str());
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<std::string> all{VERBALIX_CLI};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& arg : all) argv.push_back(arg.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, VERBALIX_CLI, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        toProgram_ = in[1];
        fromProgram_ = out[0];
    }
    PipedCli(const PipedCli&) = delete;
    PipedCli& operator=(const PipedCli&) = delete;
    ~PipedCli() {
        if (toProgram_ >= 0) close(toProgram_);
        if (fromProgram_ >= 0) close(fromProgram_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }

    void send(std::string_view text) {
        while (!text.empty()) {
            const ssize_t wrote = write(toProgram_, text.data(), text.size());
            if (wrote <= 0) return;
            text.remove_prefix(static_cast<std::size_t>(wrote));
        }
    }

    // All the program has written, once that holds `lineEnds` line ends; nothing when it
    // ends or stays silent for half a minute before.
    std::optional<std::string> outputWithLineEnds(std::size_t lineEnds) {
        while (static_cast<std::size_t>(std::count(output_.begin(), output_.end(), '\n')) <
               lineEnds) {
            pollfd ready{fromProgram_, POLLIN, 0};
            if (poll(&ready, 1, 30000) != 1 || !readSome()) return std::nullopt;
        }
        return output_;
    }

    // Closes the program's input; all it has written by its end, and its exit status.
    std::pair<std::string, int> finish() {
        close(toProgram_);
        toProgram_ = -1;
        while (readSome()) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return {output_, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }

private:
    bool readSome() {
        char buffer[4096];
        const ssize_t got = read(fromProgram_, buffer, sizeof buffer);
        if (got <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    pid_t pid_ = 0;
    int toProgram_ = -1;
    int fromProgram_ = -1;
    std::string output_;
};

// The text up to and with its n-th line end.
std::string firstLines(const std::string& text, std::size_t n) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < n && end != std::string::npos; ++i) {
        end = text.find('\n', i == 0 ? 0 : end + 1);
    }
    return end == std::string::npos ? text : text.substr(0, end + 1);
}

struct StreamingCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> lines;        // sent one at a time, as typed
    std::vector<std::size_t> outputLines;  // output lines that must be out after each
};

// clang-format off
const StreamingCase kStreamingCases[] = {
    // The opening empty line, then one line for each.
    {"Old", {"old", "--seed", "5"}, {"It was a bad day.", "You have my word!", "The end."},
     {2, 3, 4}},
    // The disclaimer's four lines; the caveat comes with the blank line that ends the
    // paragraph.
    {"Modern", {"modern", "--clock", "12:34:56.78"}, {"It was a bad day.", "", "The end."},
     {5, 7, 8}},
    // Coloured, each line as soon as its changes are known.
    {"ModernColoured", {"modern", "--clock", "12:34:56.78", "--color=always"},
     {"It was a bad day.", "", "The end."}, {5, 7, 8}},
};
// clang-format on

class CliStreamingTest : public CliTest, public ::testing::WithParamInterface<StreamingCase> {};

TEST_P(CliStreamingTest, EachLineIsAnsweredBeforeTheInputEnds) {
    const StreamingCase& c = GetParam();
    std::string text;
    for (const std::string& line : c.lines) (text += line) += "\n";
    writeFile(work_ / "typed.txt", text);
    const Outcome whole = run(c.args, "typed.txt");
    ASSERT_EQ(whole.exitCode, 0) << whole.err;

    PipedCli cli(c.args, work_);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        cli.send(c.lines[i] + "\n");
        const std::optional<std::string> out = cli.outputWithLineEnds(c.outputLines[i]);
        ASSERT_TRUE(out.has_value()) << "no answer to line " << i + 1 << " before the input ended";
        EXPECT_EQ(*out, firstLines(whole.out, c.outputLines[i])) << "after line " << i + 1;
    }
    const auto [out, exitCode] = cli.finish();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(out, whole.out);
}

INSTANTIATE_TEST_SUITE_P(Styles, CliStreamingTest, ::testing::ValuesIn(kStreamingCases), kCaseName);

// ---------------------------------------------------------------------------------------
// Empty inputs, whose whole output follows from the closing draw: from state 0 the draws
// of randomBelow(100) are 0, 3, 86; from state 16 the first is 50.

struct EmptyInputCase {
    const char* name;
    std::vector<std::string> args;
    std::string stdinFrom;
    int exitCode;
    std::string out;
    std::map<std::string, std::string> files;  // path in work_ -> expected content
    std::string err = {};
};

// clang-format off
const EmptyInputCase kEmptyInputCases[] = {
    {"BesideTheInput", {"old", "e/empty.txt"}, "/dev/null", 0, "e/OLDSTYLE.TMP\n",
     {{"e/OLDSTYLE.TMP", kBlessed}}},
    {"BareNameInCurrentDirectory", {"old", "empty.txt"}, "/dev/null", 0, "OLDSTYLE.TMP\n",
     {{"OLDSTYLE.TMP", kBlessed}}},
    {"SeedSixteenDrawsFifty", {"old", "--seed", "16", "e/empty.txt"}, "/dev/null", 0,
     "e/OLDSTYLE.TMP\n", {{"e/OLDSTYLE.TMP", kUnblessed}}},
    {"LfLineEnds", {"old", "--lf", "e/empty.txt"}, "/dev/null", 0, "e/OLDSTYLE.TMP\n",
     {{"e/OLDSTYLE.TMP", kBlessedLf}}},
    {"NamedOutput", {"old", "-o", "out.txt", "e/empty.txt"}, "/dev/null", 0, "out.txt\n",
     {{"out.txt", kBlessed}}},
    {"FilterNoFile", {"old"}, "e/empty.txt", 0, kBlessed, {}},
    {"FilterDash", {"old", "--seed", "16", "-"}, "e/empty.txt", 0, kUnblessed, {}},
    {"OutputDash", {"old", "-o", "-", "e/empty.txt"}, "/dev/null", 0, kBlessed, {}},
    // One run: the random state goes on from file to file, past a file that failed.
    {"FilesShareOneRun",
     {"old", "d1/empty.txt", "d2/empty.txt", "nosuch.txt", "d3/empty.txt"},
     "/dev/null", 1, "d1/OLDSTYLE.TMP\nd2/OLDSTYLE.TMP\nd3/OLDSTYLE.TMP\n",
     {{"d1/OLDSTYLE.TMP", kBlessed}, {"d2/OLDSTYLE.TMP", kBlessed},
      {"d3/OLDSTYLE.TMP", kUnblessed}},
     "verbalix-cli: nosuch.txt: File not found (No such file or directory)\n"},
};
// clang-format on

class CliEmptyInputTest : public CliTest, public ::testing::WithParamInterface<EmptyInputCase> {};

TEST_P(CliEmptyInputTest, Output) {
    const EmptyInputCase& c = GetParam();
    const Outcome outcome = run(c.args, c.stdinFrom);
    EXPECT_EQ(outcome.exitCode, c.exitCode);
    EXPECT_EQ(outcome.out, c.out);
    EXPECT_EQ(outcome.err, c.err);
    for (const auto& [path, content] : c.files) {
        EXPECT_EQ(readFile(work_ / path), content) << path;
    }
    if (c.files.empty()) {
        EXPECT_FALSE(fs::exists(work_ / "e/OLDSTYLE.TMP"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliEmptyInputTest, ::testing::ValuesIn(kEmptyInputCases),
                         kCaseName);

// ---------------------------------------------------------------------------------------
// A real text: every way of naming input and output gives the same bytes, and a run of
// the binary equals the same jobs run through the library in one RunState.

struct StyleCase {
    const char* name;
    std::string style;
    const TranslationStyle* translationStyle;
    std::string outputName;
};

// clang-format off
const StyleCase kStyles[] = {
    {"Old", "old", &oldFashionedStyle, "OLDSTYLE.TMP"},
    {"Modern", "modern", &modernStyle, "MODERN.TMP"},
};
// clang-format on

class CliTextTest : public CliTest, public ::testing::WithParamInterface<StyleCase> {
protected:
    // The CLI's options that make a run reproducible.
    std::vector<std::string> fixed(std::uint32_t seed, std::vector<std::string> rest) const {
        std::vector<std::string> args{GetParam().style, "--seed", std::to_string(seed), "--clock",
                                      "12:34:56.78"};
        args.insert(args.end(), rest.begin(), rest.end());
        return args;
    }

    // The jobs run through the library in one RunState, as the CLI should run them.
    void runLibrary(std::uint32_t seed, const std::vector<std::string>& inputs) {
        PosixRawFiles files;
        SystemMemory memory;
        SettableClock clock(TimeOfDay{12, 34, 56, 78});
        RunOptions options;
        options.seed = seed;
        RunState state(Services{files, memory, clock}, options);
        ScriptedUserSide user;
        user.chosenFiles = {inputs.begin(), inputs.end()};
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            translationJob(*GetParam().translationStyle, user, state);
        }
        // Only the completion questions, each answered No.
        const auto boxes =
            std::count_if(user.calls.begin(), user.calls.end(),
                          [](const auto& call) { return call.starts_with("messageBox"); });
        EXPECT_EQ(boxes, static_cast<std::ptrdiff_t>(inputs.size()));
    }

    std::string outputIn(const std::string& dir) const {
        return readFile(work_ / dir / GetParam().outputName);
    }
};

TEST_P(CliTextTest, FilterFileJobAndNamedOutputAgree) {
    const Outcome job = run(fixed(7, {"letter.txt"}));
    ASSERT_EQ(job.exitCode, 0) << job.err;
    EXPECT_EQ(job.out, GetParam().outputName + "\n");
    const std::string expected = outputIn(".");
    EXPECT_GT(expected.size(), readFile(VERBALIX_SAMPLE).size() / 2);

    const Outcome filter = run(fixed(7, {}), "letter.txt");
    EXPECT_EQ(filter.exitCode, 0) << filter.err;
    EXPECT_EQ(filter.out, expected);

    const Outcome dash = run(fixed(7, {"-o", "-", "letter.txt"}));
    EXPECT_EQ(dash.exitCode, 0) << dash.err;
    EXPECT_EQ(dash.out, expected);

    const Outcome named = run(fixed(7, {"-o", "named.txt", "letter.txt"}));
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_EQ(named.out, "named.txt\n");
    EXPECT_EQ(readFile(work_ / "named.txt"), expected);
}

TEST_P(CliTextTest, LfOptionOnlyChangesLineEnds) {
    const Outcome crlf = run(fixed(3, {}), "letter.txt");
    const Outcome lf = run(fixed(3, {"--lf"}), "letter.txt");
    ASSERT_EQ(crlf.exitCode, 0);
    ASSERT_EQ(lf.exitCode, 0);
    std::string converted;
    for (std::size_t i = 0; i < crlf.out.size(); ++i) {
        if (crlf.out.compare(i, 2, "\r\n") == 0) continue;  // keep only the LF of CR LF
        converted.push_back(crlf.out[i]);
    }
    EXPECT_EQ(lf.out.find('\r'), std::string::npos);
    EXPECT_EQ(lf.out, converted);
}

TEST_P(CliTextTest, TwoFilesEqualTwoJobsOfOneRun) {
    // The second file opens with a blank line: after a first file that ended inside a
    // paragraph, the modern style owes a caveat there.
    const std::string sample = readFile(VERBALIX_SAMPLE);
    for (const char* dir : {"c1", "l1"}) writeFile(work_ / dir / "letter.txt", sample);
    for (const char* dir : {"c2", "l2", "alone"}) {
        writeFile(work_ / dir / "letter.txt", "\n" + sample);
    }
    const Outcome cli = run(fixed(5, {"c1/letter.txt", "c2/letter.txt"}));
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    const std::string& name = GetParam().outputName;
    EXPECT_EQ(cli.out, "c1/" + name + "\nc2/" + name + "\n");

    runLibrary(5, {(work_ / "l1/letter.txt").string(), (work_ / "l2/letter.txt").string()});
    runLibrary(5, {(work_ / "alone/letter.txt").string()});
    // What the first job leaves behind changes the second.
    ASSERT_NE(outputIn("l2"), outputIn("alone"));
    EXPECT_EQ(outputIn("c1"), outputIn("l1"));
    EXPECT_EQ(outputIn("c2"), outputIn("l2"));
}

TEST_P(CliTextTest, SeedSetsTheStartingState) {
    writeFile(work_ / "l/letter.txt", readFile(VERBALIX_SAMPLE));
    runLibrary(99, {(work_ / "l/letter.txt").string()});
    const Outcome seeded = run(fixed(99, {}), "letter.txt");
    const Outcome zero = run(fixed(0, {}), "letter.txt");
    EXPECT_EQ(seeded.out, outputIn("l"));
    if (GetParam().style == "old") {
        EXPECT_NE(seeded.out, zero.out);
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, CliTextTest, ::testing::ValuesIn(kStyles), kCaseName);

// An empty input in modern style draws only randomBelow(4) for the closing remark, right
// after reseeding from the clock: state = second << 24 | hundredths << 16 | hour << 8 |
// minute. Each remark is written as lines of eight blanks and a piece of known length.
struct ClockCase {
    const char* name;
    std::string clock;
    std::vector<std::size_t> pieceLengths;
};

// clang-format off
const ClockCase kClockCases[] = {
    {"Midnight", "00:00:00.00", {58, 61, 11}},     // state 0 -> next high 16 bits 0: remark 1
    {"TenOClock", "10:00:00.00", {64, 58, 58, 62}},  // draw 33 of 100: remark 2
    {"Documented", "12:34:56.78", {58, 56, 61, 43}},  // draw 78 of 100: remark 4
};
// clang-format on

class CliClockTest : public CliTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(CliClockTest, ClockChoosesTheClosingRemark) {
    const Outcome outcome = run({"modern", "--lf", "--clock", GetParam().clock}, "empty.txt");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = outcome.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(outcome.out.substr(start, end - start));
    }
    // Empty line, two disclaimer lines, empty line; then empty line, remark, empty line.
    const auto& lengths = GetParam().pieceLengths;
    ASSERT_EQ(lines.size(), 4 + 1 + lengths.size() + 1);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines.back(), "");
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const std::string& line = lines[5 + i];
        EXPECT_EQ(line.size(), 8 + lengths[i]) << line;
        EXPECT_TRUE(line.starts_with("        ") && line[8] != ' ') << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Clocks, CliClockTest, ::testing::ValuesIn(kClockCases), kCaseName);

}  // namespace
}  // namespace verbalix::detail
