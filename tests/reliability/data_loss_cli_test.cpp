// SPDX-License-Identifier: MIT
// verbalix-cli through its real binary where a careless program loses data or hangs: its
// own input as standard output, a FIFO put in place of the output after the look, the
// input's directory swapped for a symlink while it is read, closed standard streams,
// resource limits, a backslash in a name, an empty option value after "=", and an output
// that is a second name of another file.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace verbalix::detail {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A one-character line draws nothing; the first draw of a run is below 50: the blessing.
const std::string kInput = "I\r\n";
const std::string kTranslation = "\r\nI\r\n\r\n\r\nMay God bless thee\r\n\r\n\r\n";
const std::string kTryHelp = "Try 'verbalix-cli --help' for more information.\n";
// A job that hangs is ended by SIGALRM after this long instead of holding the test run.
constexpr unsigned kHangGuardSeconds = 60;

// How the program is started.
struct Start {
    std::vector<std::string> args{};
    std::string stdinFrom = "/dev/null";
    std::string stdoutTo{};  // empty: captured; else appended to this file
    std::vector<int> closedStreams{};
    std::vector<std::pair<int, rlim_t>> limits{};  // resource and soft limit
    std::vector<std::string> environment{};        // added to the test's own
};

struct End {
    int exitCode = -1;  // 128 + signal number when killed by a signal
    std::string out;
    std::string err;
};

// Runs the program in dir.
End run(const fs::path& dir, const Start& start) {
    const std::string outPath = (dir / ".stdout").string();
    const std::string errPath = (dir / ".stderr").string();
    std::vector<std::string> args{VERBALIX_CLI};
    args.insert(args.end(), start.args.begin(), start.args.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment(start.environment);
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe after fork, up to the exec.
        if (::chdir(dir.c_str()) != 0) ::_exit(120);
        const int in = ::open(start.stdinFrom.c_str(), O_RDONLY);
        const int out = start.stdoutTo.empty()
                            ? ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                            : ::open(start.stdoutTo.c_str(), O_WRONLY | O_APPEND);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) ::_exit(121);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        for (const int handle : {in, out, err}) ::close(handle);
        for (const int stream : start.closedStreams) ::close(stream);
        for (const auto& [resource, bytes] : start.limits) {
            const rlimit limit{bytes, RLIM_INFINITY};
            if (::setrlimit(resource, &limit) != 0) ::_exit(122);
        }
        ::alarm(kHangGuardSeconds);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(123);
    }
    End end;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return end;
    end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    end.out = readFile(outPath);
    end.err = readFile(errPath);
    return end;
}

// ---------------------------------------------------------------------------------------
// Too little memory. Under a limit of RLIMIT_DATA or RLIMIT_AS the program either cannot
// be loaded at all, or says "Not enough memory" at start-up, or at the open of a file (no
// memory for its buffer), or its translator finds too little memory, or it runs; it never
// aborts. The limits are found by trying, as they
// depend on the machine and the build.

enum class Shortage { none, atStart, inTranslator };

const std::string kShortageAtStart = "verbalix-cli: Not enough memory\n";
const std::string kShortageInTranslator = "verbalix-cli: OLDSTYLE.TMP: Not enough memory\n";
const std::string kShortageAtInputOpen = "verbalix-cli: in.txt: Not enough memory\n";

struct LimitScan {
    std::optional<rlim_t> atStart;       // the lowest limit of each outcome
    std::optional<rlim_t> inTranslator;  //
    std::vector<std::string> faults;     // outcomes of any other kind
};

// Translates in.txt under ever larger limits of resource, up to the first that lets it
// run: each outcome in dir, which holds in.txt.
LimitScan scanLimits(const fs::path& dir, int resource, rlim_t step) {
    LimitScan scan;
    Start start{.args = {"old", "in.txt"}};
    bool loaderRan = false;
    for (rlim_t limit = step; limit < (rlim_t{256} << 20); limit += step) {
        fs::remove(dir / "OLDSTYLE.TMP");
        start.limits = {{resource, limit}};
        const End end = run(dir, start);
        const bool output = fs::exists(dir / "OLDSTYLE.TMP");
        const bool emptyOutput = output && fs::file_size(dir / "OLDSTYLE.TMP") == 0;
        if (end.exitCode == 0) break;
        // Below what the loader needs the kernel cannot even start the program: SIGSEGV.
        if (!loaderRan && end.exitCode == 128 + SIGSEGV && end.err.empty()) continue;
        loaderRan = true;
        // The dynamic loader could not load the libraries or set up the first thread.
        if (end.exitCode == 127) continue;
        if (end.exitCode == 1 && end.err == kShortageAtStart && end.out.empty() && !output) {
            if (!scan.atStart) scan.atStart = limit;
        } else if (end.exitCode == 1 && end.err == kShortageInTranslator && emptyOutput) {
            if (!scan.inTranslator) scan.inTranslator = limit;
        } else if (end.exitCode == 1 && !output &&
                   (end.err == kShortageAtInputOpen || end.err == kShortageInTranslator)) {
            // No buffer for the input, or for the output before it was created.
        } else {
            scan.faults.push_back("limit " + std::to_string(limit) + ": exit " +
                                  std::to_string(end.exitCode) + ", stderr " + end.err);
        }
    }
    return scan;
}

TEST(MemoryLimits, EveryLimitEndsInAMessageNeverInAnAbort) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers' shadow memory does not fit such limits";
    test::TempDir temp{"limits"};
    writeFile(temp.path() / "in.txt", kInput);
    struct Case {
        const char* name;
        int resource;
        rlim_t step;
        bool translatorShortageSeen;  // the window for it is narrow under RLIMIT_AS
    };
    for (const Case& c : {Case{"RLIMIT_DATA", RLIMIT_DATA, 8 << 10, true},
                          Case{"RLIMIT_AS", RLIMIT_AS, 16 << 10, false}}) {
        const LimitScan scan = scanLimits(temp.path(), c.resource, c.step);
        EXPECT_TRUE(scan.faults.empty()) << c.name << ": " << scan.faults.front();
        EXPECT_TRUE(scan.atStart) << c.name;
        if (c.translatorShortageSeen) {
            EXPECT_TRUE(scan.inTranslator) << c.name;
        }
    }
}

// ---------------------------------------------------------------------------------------
// One row per way to lose data or hang.

struct Row {
    const char* name;
    std::function<void(const fs::path&)> prepare;
    Start start;
    int exitCode;
    std::string out;
    std::string err;
    std::function<void(const fs::path&)> check{};
    Shortage shortage = Shortage::none;  // run under a data limit that brings this about
};

void inputFile(const fs::path& dir) { writeFile(dir / "in.txt", kInput); }

// The environment of a run with the swap library preloaded (tests/reliability/
// swap_preload.cpp) and these settings for it.
std::vector<std::string> withSwaps(std::vector<std::string> settings) {
    settings.push_back("LD_PRELOAD=" VERBALIX_SWAP_PRELOAD);
    // The preloaded library comes before the sanitizer's runtime.
    const char* asan = std::getenv("ASAN_OPTIONS");
    settings.push_back(std::string("ASAN_OPTIONS=verify_asan_link_order=0:") + (asan ? asan : ""));
    return settings;
}

std::string translationIn(const fs::path& dir, const char* name) { return readFile(dir / name); }

// clang-format off
const Row kRows[] = {
    {"StdoutAppendedToTheInputFile",
     [](const fs::path& dir) { writeFile(dir / "a.txt", kInput); },
     {.args = {"old", "-o", "-", "a.txt"}, .stdoutTo = "a.txt"},
     1, "", "verbalix-cli: a.txt: Cannot open output file (input file is output file)\n",
     [](const fs::path& dir) { EXPECT_EQ(readFile(dir / "a.txt"), kInput); }},
    {"StdoutAppendedToTheFilterInput",
     [](const fs::path& dir) { writeFile(dir / "b.txt", kInput); },
     {.args = {"old"}, .stdinFrom = "b.txt", .stdoutTo = "b.txt"},
     1, "", "verbalix-cli: -: Cannot open output file (input file is output file)\n",
     [](const fs::path& dir) { EXPECT_EQ(readFile(dir / "b.txt"), kInput); }},
    // Without the mend the job waits in open() for a reader that never comes.
    {"FifoPutInPlaceOfTheOutputAfterTheLook", inputFile,
     {.args = {"old", "in.txt"}, .environment = withSwaps({"VERBALIX_TEST_FIFO_AT=OLDSTYLE.TMP"})},
     1, "", "verbalix-cli: OLDSTYLE.TMP: Cannot open output file (No such device or address)\n",
     [](const fs::path& dir) {
         EXPECT_TRUE(fs::is_fifo(dir / "OLDSTYLE.TMP")) << "the FIFO was not put in place";
     }},
    // The input's directory is renamed and its name made a symlink to another one while
    // the input is open (a FIFO input waits long for its writer): the output still lands
    // beside the file read.
    {"InputDirectorySwappedForASymlink",
     [](const fs::path& dir) {
         fs::create_directory(dir / "d");
         writeFile(dir / "d" / "in.txt", kInput);
         fs::create_directory(dir / "elsewhere");
     },
     {.args = {"old", "d/in.txt"},
      .environment = withSwaps({"VERBALIX_TEST_SWAP_AFTER=in.txt", "VERBALIX_TEST_SWAP_DIRECTORY=d",
                                "VERBALIX_TEST_SWAP_TARGET=elsewhere"})},
     0, "d/OLDSTYLE.TMP\n", "",
     [](const fs::path& dir) {
         EXPECT_TRUE(fs::is_symlink(dir / "d")) << "the directory was not swapped";
         EXPECT_EQ(translationIn(dir, "d.old/OLDSTYLE.TMP"), kTranslation);
         EXPECT_FALSE(fs::exists(dir / "elsewhere" / "OLDSTYLE.TMP"));
     }},
    // The output would take descriptor 1, and the message would land in it.
    {"ClosedStdoutAndStderrDuringAShortage", inputFile,
     {.args = {"old", "in.txt"}, .closedStreams = {STDOUT_FILENO, STDERR_FILENO}},
     1, "", "",
     [](const fs::path& dir) { EXPECT_EQ(readFile(dir / "OLDSTYLE.TMP"), ""); },
     Shortage::inTranslator},
    {"ClosedStdoutStillFailsTheFilter", inputFile,
     {.args = {"old"}, .stdinFrom = "in.txt", .closedStreams = {STDOUT_FILENO}},
     1, "", "verbalix-cli: -: Input/Output error (Bad file descriptor)\n", nullptr},
    {"FileSizeLimitWithAFileToFollow",
     [](const fs::path& dir) {
         std::string big;
         while (big.size() < std::size_t{64} * 1024) big += "It was a cold night, and you have my word.\r\n";
         writeFile(dir / "big.txt", big);
         fs::create_directory(dir / "d");
         writeFile(dir / "d" / "in.txt", kInput);
     },
     {.args = {"old", "big.txt", "d/in.txt"}, .limits = {{RLIMIT_FSIZE, 16 << 10}}},
     1, "d/OLDSTYLE.TMP\n", "verbalix-cli: OLDSTYLE.TMP: Input/Output error (File too large)\n",
     [](const fs::path& dir) {
         EXPECT_EQ(fs::file_size(dir / "OLDSTYLE.TMP"), 16u << 10);
         EXPECT_NE(translationIn(dir, "d/OLDSTYLE.TMP"), "");
     }},
    {"ShortageAtStartUp", inputFile, {.args = {"old", "in.txt"}},
     1, "", kShortageAtStart,
     [](const fs::path& dir) { EXPECT_FALSE(fs::exists(dir / "OLDSTYLE.TMP")); },
     Shortage::atStart},
    // An empty output is no result: no path is printed and no viewer started.
    {"ShortageInTheTranslatorOffersNoResult", inputFile,
     {.args = {"old", "--view", "in.txt"}, .environment = {"PATH=/nonexistent"}},
     1, "", kShortageInTranslator,
     [](const fs::path& dir) { EXPECT_EQ(readFile(dir / "OLDSTYLE.TMP"), ""); },
     Shortage::inTranslator},
    {"BackslashInTheInputName",
     [](const fs::path& dir) { writeFile(dir / "a\\b.txt", kInput); },
     {.args = {"old", "a\\b.txt"}},
     0, "OLDSTYLE.TMP\n", "",
     [](const fs::path& dir) {
         EXPECT_EQ(translationIn(dir, "OLDSTYLE.TMP"), kTranslation);
         EXPECT_FALSE(fs::exists(dir / "a\\OLDSTYLE.TMP"));
     }},
    {"EmptySeedAfterEquals", inputFile, {.args = {"old", "--seed=", "5", "in.txt"}},
     2, "", "verbalix-cli: --seed= needs a value after the =\n" + kTryHelp,
     [](const fs::path& dir) { EXPECT_FALSE(fs::exists(dir / "OLDSTYLE.TMP")); }},
    {"EmptyClockAfterEquals", inputFile, {.args = {"old", "--clock=", "12:34:56.78", "in.txt"}},
     2, "", "verbalix-cli: --clock= needs a value after the =\n" + kTryHelp,
     [](const fs::path& dir) { EXPECT_FALSE(fs::exists(dir / "OLDSTYLE.TMP")); }},
    {"EmptyOutputAfterEquals", inputFile, {.args = {"old", "--output=", "out.txt", "in.txt"}},
     2, "", "verbalix-cli: --output= needs a value after the =\n" + kTryHelp,
     [](const fs::path& dir) { EXPECT_FALSE(fs::exists(dir / "out.txt")); }},
    {"OutputIsASecondNameOfAnotherFile",
     [](const fs::path& dir) {
         inputFile(dir);
         writeFile(dir / "important.txt", "important");
         fs::create_hard_link(dir / "important.txt", dir / "OLDSTYLE.TMP");
     },
     {.args = {"old", "in.txt"}},
     0, "OLDSTYLE.TMP\n", "",
     [](const fs::path& dir) {
         EXPECT_EQ(readFile(dir / "important.txt"), "important");
         EXPECT_EQ(translationIn(dir, "OLDSTYLE.TMP"), kTranslation);
         EXPECT_EQ(fs::hard_link_count(dir / "important.txt"), 1u);
     }},
    {"NamedOutputIsASecondNameOfAnotherFile",
     [](const fs::path& dir) {
         inputFile(dir);
         writeFile(dir / "important.txt", "important");
         fs::create_hard_link(dir / "important.txt", dir / "copy.txt");
     },
     {.args = {"old", "-o", "copy.txt", "in.txt"}},
     0, "copy.txt\n", "",
     [](const fs::path& dir) {
         EXPECT_EQ(readFile(dir / "important.txt"), "important");
         EXPECT_EQ(translationIn(dir, "copy.txt"), kTranslation);
     }},
};
// clang-format on

// gtest names a row rather than printing its bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class DataLossCli : public ::testing::TestWithParam<Row> {};

TEST_P(DataLossCli, IsRefusedOrDoneSafely) {
    const Row& row = GetParam();
    test::TempDir temp{"data-loss"};
    const fs::path& dir = temp.path();
    Start start = row.start;
    if (row.shortage != Shortage::none) {
        if (kSanitized) GTEST_SKIP() << "the sanitizers' shadow memory does not fit such limits";
        inputFile(dir);
        const LimitScan scan = scanLimits(dir, RLIMIT_DATA, 8 << 10);
        const std::optional<rlim_t> limit =
            row.shortage == Shortage::atStart ? scan.atStart : scan.inTranslator;
        ASSERT_TRUE(limit) << "no data limit brings about the shortage";
        fs::remove(dir / "OLDSTYLE.TMP");
        start.limits.emplace_back(RLIMIT_DATA, *limit);
    }
    row.prepare(dir);
    const End end = run(dir, start);
    EXPECT_EQ(end.exitCode, row.exitCode) << end.err;
    EXPECT_EQ(end.out, row.out);
    EXPECT_EQ(end.err, row.err);
    if (row.check) row.check(dir);
}

std::string rowName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Rows, DataLossCli, ::testing::ValuesIn(kRows), rowName);

}  // namespace
}  // namespace verbalix::detail
