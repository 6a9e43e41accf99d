// SPDX-License-Identifier: MIT
// The C++ interface held against the real verbalix-cli: the same bytes in every form, the
// same carry-over between translations, the same refusals and messages.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "library/cli_runner.h"
#include "verbalix/verbalix.hpp"

namespace verbalix {
namespace {

namespace fs = std::filesystem;
using test::CliOutcome;
using test::readFile;
using test::runCli;
using test::TempDir;
using test::writeFile;

enum class Input { sample, generated };

struct SameBytesCase {
    const char* name;
    Style style;
    std::uint32_t seed;
    std::optional<ClockTime> clock;
    LineEnd lineEnd;
    Input input;
};

std::vector<std::string> cliArgs(const SameBytesCase& c) {
    std::vector<std::string> args{c.style == Style::modern ? "modern" : "old", "--seed",
                                  std::to_string(c.seed)};
    if (c.clock) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", c.clock->hour, c.clock->minute,
                      c.clock->second, c.clock->hundredths);
        args.insert(args.end(), {"--clock", text});
    }
    if (c.lineEnd == LineEnd::lf) args.push_back("--lf");
    return args;
}

class SameBytesAsCli : public ::testing::TestWithParam<SameBytesCase> {};

// Every form of translation gives what verbalix-cli writes to standard output.
TEST_P(SameBytesAsCli, InEveryForm) {
    const SameBytesCase& c = GetParam();
    TempDir dir("library-same");
    const fs::path inputPath = dir.path() / "input.txt";
    const std::string input =
        c.input == Input::sample ? readFile(VERBALIX_SAMPLE) : test::generatedText();
    writeFile(inputPath, input);
    const CliOutcome cli = runCli(cliArgs(c), dir.path(), inputPath.string());
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    ASSERT_FALSE(cli.out.empty());
    const Options options{c.lineEnd, c.clock};

    Session whole(c.seed);
    Result<std::string> text = whole.translate(c.style, input, options);
    ASSERT_TRUE(text) << text.error().message();
    EXPECT_EQ(*text, cli.out) << "whole text";

    // Odd-sized pieces in both directions put every boundary somewhere else.
    Session streamed(c.seed);
    std::size_t at = 0;
    std::string output;
    const Source source = [&](char* buffer, std::size_t size) -> std::ptrdiff_t {
        const std::size_t taken = std::min({size, std::size_t{4093}, input.size() - at});
        std::memcpy(buffer, input.data() + at, taken);
        at += taken;
        return static_cast<std::ptrdiff_t>(taken);
    };
    const Sink sink = [&](const char* data, std::size_t size) {
        output.append(data, size);
        return 0;
    };
    ASSERT_TRUE(streamed.translate(c.style, source, sink, options));
    EXPECT_EQ(output, cli.out) << "callbacks";

    Session streams(c.seed);
    std::istringstream in(input);
    std::ostringstream out;
    ASSERT_TRUE(streams.translate(c.style, in, out, options));
    EXPECT_EQ(out.str(), cli.out) << "iostreams";

    Session descriptors(c.seed);
    const fs::path outputPath = dir.path() / "output.txt";
    const int inFd = ::open(inputPath.c_str(), O_RDONLY);
    const int outFd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_TRUE(descriptors.translate(c.style, Descriptor{inFd}, Descriptor{outFd}, options));
    ::close(inFd);
    ::close(outFd);
    EXPECT_EQ(readFile(outputPath), cli.out) << "descriptors";

    Session file(c.seed);
    Result<std::string> written = file.translateFile(c.style, inputPath.string(), {}, options);
    ASSERT_TRUE(written) << written.error().message();
    EXPECT_EQ(*written,
              (dir.path() / (c.style == Style::modern ? "MODERN.TMP" : "OLDSTYLE.TMP")).string());
    EXPECT_EQ(readFile(*written), cli.out) << "file job";
}

constexpr ClockTime kMorning{9, 15, 30, 5};
constexpr ClockTime kNight{23, 59, 59, 99};

INSTANTIATE_TEST_SUITE_P(
    Cases, SameBytesAsCli,
    ::testing::Values(
        SameBytesCase{
            "old_default_sample", Style::oldFashioned, 0, {}, LineEnd::crLf, Input::sample},
        SameBytesCase{
            "old_seed7_lf_sample", Style::oldFashioned, 7, {}, LineEnd::lf, Input::sample},
        SameBytesCase{"old_seedmax_generated",
                      Style::oldFashioned,
                      4294967295u,
                      {},
                      LineEnd::crLf,
                      Input::generated},
        SameBytesCase{
            "old_seed1_lf_generated", Style::oldFashioned, 1, {}, LineEnd::lf, Input::generated},
        SameBytesCase{"modern_morning_sample", Style::modern, 0, kMorning, LineEnd::crLf,
                      Input::sample},
        SameBytesCase{"modern_night_lf_sample", Style::modern, 3, kNight, LineEnd::lf,
                      Input::sample},
        SameBytesCase{"modern_morning_generated", Style::modern, 0, kMorning, LineEnd::lf,
                      Input::generated},
        SameBytesCase{"modern_midnight_generated", Style::modern, 9, ClockTime{}, LineEnd::crLf,
                      Input::generated}),
    [](const auto& test) { return std::string(test.param.name); });

// Three translations of one session carry the random and paragraph state over exactly as
// three FILEs of one command line.
TEST(Session, ThreeTranslationsMatchThreeFilesOfOneRun) {
    // The first text ends inside a paragraph, so the modern caveat state carries over.
    const std::vector<std::string> texts = {"It was late and you have a bald cat.\r\n",
                                            readFile(VERBALIX_SAMPLE), "\r\nThe end, I think.\r\n"};
    for (const Style style : {Style::oldFashioned, Style::modern}) {
        TempDir dir("library-three");
        std::vector<std::string> args{style == Style::modern ? "modern" : "old", "--seed", "77",
                                      "--clock", "12:34:56.78"};
        std::vector<fs::path> inputs;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const fs::path sub = dir.path() / ("d" + std::to_string(i));
            fs::create_directory(sub);
            inputs.push_back(sub / "in.txt");
            writeFile(inputs.back(), texts[i]);
            args.push_back(inputs.back().string());
        }
        const CliOutcome cli = runCli(args, dir.path());
        ASSERT_EQ(cli.exitCode, 0) << cli.err;
        const char* name = style == Style::modern ? "MODERN.TMP" : "OLDSTYLE.TMP";
        std::vector<std::string> expected;
        for (const fs::path& input : inputs)
            expected.push_back(readFile(input.parent_path() / name));

        const Options options{LineEnd::crLf, ClockTime{12, 34, 56, 78}};
        Session whole(77);
        Session files(77);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            Result<std::string> text = whole.translate(style, texts[i], options);
            ASSERT_TRUE(text);
            EXPECT_EQ(*text, expected[i]) << "translation " << i;
            fs::remove(inputs[i].parent_path() / name);
            Result<std::string> written =
                files.translateFile(style, inputs[i].string(), {}, options);
            ASSERT_TRUE(written);
            EXPECT_EQ(readFile(*written), expected[i]) << "file job " << i;
        }
        // A fresh session starts over: its first translation is the run's first file.
        Session fresh(77);
        EXPECT_EQ(*fresh.translate(style, texts[0], options), expected[0]);
    }
}

// Sessions share nothing: translated side by side in threads, each gives what it gives alone.
TEST(Session, SessionsInTwoThreadsAreIndependent) {
    const std::string input = test::generatedText();
    const Options options{LineEnd::crLf, ClockTime{1, 2, 3, 4}};
    const Style styles[2] = {Style::oldFashioned, Style::modern};
    std::string alone[2];
    for (int i = 0; i < 2; ++i) alone[i] = *Session(5).translate(styles[i], input, options);
    std::string together[2][3];
    std::thread threads[2];
    for (int i = 0; i < 2; ++i) {
        threads[i] = std::thread([&, i] {
            Session session(5);
            for (std::string& text : together[i]) {
                text = session.translate(styles[i], input, options).value();
                session = Session(5);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < 2; ++i) {
        for (const std::string& text : together[i]) EXPECT_EQ(text, alone[i]);
    }
}

// A session runs one call at a time. A call from a sink of its own running call is
// refused with "session in use", in every form, and the running call ends as if alone;
// two threads that share a session without a lock get refusals, never a wrecked state.
TEST(Session, BusySessionRefusesEveryCall) {
    TempDir dir("library-busy");
    writeFile(dir.path() / "in.txt", "It was late.\r\n");
    const std::string inputPath = (dir.path() / "in.txt").string();
    std::string text = test::generatedText();
    text.resize(text.find('\x1a'));  // the input would end there
    std::string input;
    while (input.size() < (1u << 20)) input += text;
    const Options options{LineEnd::crLf, ClockTime{1, 2, 3, 4}};

    Session session(8);
    std::string output;
    std::vector<Error> refusals;
    const Source empty = [](char*, std::size_t) -> std::ptrdiff_t { return 0; };
    const Sink none = [](const char*, std::size_t) { return 0; };
    const Sink sink = [&](const char* data, std::size_t size) {
        output.append(data, size);
        std::istringstream in("x");
        std::ostringstream out;
        refusals.push_back(session.translate(Style::modern, "x", options).error());
        refusals.push_back(session.translate(Style::modern, empty, none, options).error());
        refusals.push_back(session.translate(Style::modern, in, out, options).error());
        refusals.push_back(
            session.translate(Style::modern, Descriptor{0}, Descriptor{1}, options).error());
        refusals.push_back(session.translateFile(Style::modern, inputPath, {}, options).error());
        refusals.push_back(
            session.translateFile(Style::modern, inputPath, Descriptor{1}, options).error());
        return 0;
    };
    std::size_t at = 0;
    const Source source = [&](char* buffer, std::size_t size) -> std::ptrdiff_t {
        const std::size_t taken = std::min(size, input.size() - at);
        std::memcpy(buffer, input.data() + at, taken);
        at += taken;
        return static_cast<std::ptrdiff_t>(taken);
    };
    ASSERT_TRUE(session.translate(Style::modern, source, sink, options));
    EXPECT_EQ(output, *Session(8).translate(Style::modern, input, options));
    EXPECT_GT(refusals.size(), 6u * 8);
    for (const Error& refusal : refusals) {
        EXPECT_EQ(refusal.code, ErrorCode::invalidArgument);
        EXPECT_EQ(refusal.message(), "Invalid argument (session in use)");
    }
    EXPECT_FALSE(fs::exists(dir.path() / "MODERN.TMP"));

    // Both threads at once on one session: each call either runs or is refused.
    Session shared(8);
    std::thread threads[2];
    int outcomes[2][2] = {};  // per thread: done, refused
    for (int t = 0; t < 2; ++t) {
        threads[t] = std::thread([&, t] {
            for (int i = 0; i < 40; ++i) {
                const Result<std::string> result = shared.translate(Style::oldFashioned, text);
                const bool refused = !result && result.error().reason == "session in use";
                EXPECT_TRUE(result || refused) << result.error().message();
                ++outcomes[t][refused ? 1 : 0];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_GT(outcomes[0][0] + outcomes[1][0], 0);
    EXPECT_TRUE(shared.translate(Style::oldFashioned, text));
}

// Pipes that whoever started us left non-blocking (O_NONBLOCK on the description we
// share): a read of an empty pipe and a write to a full one say EAGAIN, which is waited
// on, through the program's standard streams and the library's descriptors alike. The
// writer of the input waits for the first translated line before it goes on, so the
// input is empty at least once; the output pipe holds one page, so it is full often.
TEST(Session, NonBlockingPipesAreWaitedOn) {
    ::signal(SIGPIPE, SIG_IGN);  // a failing job closes its pipes early
    std::string rest = test::generatedText();
    rest.resize(rest.find('\x1a'));
    const std::string first = "It was late.\r\n";
    const std::string expected = *Session().translate(Style::oldFashioned, first + rest);
    struct Case {
        const char* name;
        bool cli;
        bool inputNonBlocking;
        bool outputNonBlocking;
    };
    for (const Case& c :
         {Case{"cli_input", true, true, false}, Case{"cli_output", true, false, true},
          Case{"library_both", false, true, true}}) {
        SCOPED_TRACE(c.name);
        int in[2];
        int out[2];
        ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
        ::fcntl(out[0], F_SETPIPE_SZ, 4096);
        if (c.inputNonBlocking) ::fcntl(in[0], F_SETFL, ::fcntl(in[0], F_GETFL) | O_NONBLOCK);
        if (c.outputNonBlocking) ::fcntl(out[1], F_SETFL, ::fcntl(out[1], F_GETFL) | O_NONBLOCK);
        std::atomic<bool> answered{false};
        std::thread feeder([&] {
            (void)!::write(in[1], first.data(), first.size());
            // A job that hangs or fails must not hold the test: give up after a while.
            for (int i = 0; i < 10000 && !answered; ++i) ::usleep(1000);
            for (std::size_t at = 0; at < rest.size();) {
                const ssize_t wrote = ::write(in[1], rest.data() + at, rest.size() - at);
                if (wrote <= 0) break;
                at += static_cast<std::size_t>(wrote);
            }
            ::close(in[1]);
        });
        std::string output;
        std::thread drainer([&] {
            char buffer[1024];
            for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) {
                output.append(buffer, static_cast<std::size_t>(got));
                answered = true;
            }
            ::close(out[0]);
        });
        std::string failure;
        if (c.cli) {
            const auto run =
                test::runProgram(VERBALIX_CLI, {"old"}, {.stdinFd = in[0], .stdoutFd = out[1]});
            if (run.exitCode != 0) failure = run.err;
        } else {
            const Status status =
                Session().translate(Style::oldFashioned, Descriptor{in[0]}, Descriptor{out[1]});
            if (!status) failure = status.error().message();
        }
        ::close(in[0]);
        ::close(out[1]);
        feeder.join();
        drainer.join();
        EXPECT_EQ(failure, "");
        EXPECT_TRUE(output == expected) << output.size() << " bytes of " << expected.size();
    }
}

// How a refused or failed file job is set up: in dir, with the CLI's FILE and -o.
struct RefusalCase {
    const char* name;
    void (*setUp)(const fs::path& dir);
    std::string input;   // relative to dir; "" is the empty name
    std::string output;  // -o, relative to dir, or empty
    ErrorCode code;
    bool asRoot = false;            // only root can give a file to another user
    const char* message = nullptr;  // the message, where the reason is our own
};

const std::string kText = "It was late.\r\n";

void plainInput(const fs::path& dir) { writeFile(dir / "in.txt", kText); }

// A world-writable sticky directory s (as /tmp) with the input, where another user has
// put a file under the output's name.
void stickyDirectoryWithAnotherUsersFile(const fs::path& d) {
    fs::create_directory(d / "s");
    fs::permissions(d / "s", fs::perms::all | fs::perms::sticky_bit);
    writeFile(d / "s" / "in.txt", kText);
    writeFile(d / "s" / "OLDSTYLE.TMP", "x\n");
    writeFile(d / "s" / "named.txt", "x\n");
    for (const char* name : {"OLDSTYLE.TMP", "named.txt"}) {
        EXPECT_EQ(::chown((d / "s" / name).c_str(), 65534, 65534), 0);
    }
}

const RefusalCase kRefusals[] = {
    {"missing_input", [](const fs::path&) {}, "missing.txt", "", ErrorCode::fileNotFound},
    {"directory_input", [](const fs::path& d) { fs::create_directory(d / "sub"); }, "sub", "",
     ErrorCode::fileNotFound},
    {"output_is_input", plainInput, "in.txt", "in.txt", ErrorCode::cannotOpenOutput},
    {"output_hard_link_of_input",
     [](const fs::path& d) {
         plainInput(d);
         fs::create_hard_link(d / "in.txt", d / "link.txt");
     },
     "in.txt", "link.txt", ErrorCode::cannotOpenOutput},
    {"output_symlink_to_input",
     [](const fs::path& d) {
         plainInput(d);
         fs::create_symlink(d / "in.txt", d / "OLDSTYLE.TMP");
     },
     "in.txt", "", ErrorCode::cannotOpenOutput},
    {"output_symlink_elsewhere",
     [](const fs::path& d) {
         plainInput(d);
         writeFile(d / "other.txt", "keep");
         fs::create_symlink(d / "other.txt", d / "OLDSTYLE.TMP");
     },
     "in.txt", "", ErrorCode::cannotOpenOutput},
    {"output_directory",
     [](const fs::path& d) {
         plainInput(d);
         fs::create_directory(d / "OLDSTYLE.TMP");
     },
     "in.txt", "", ErrorCode::cannotOpenOutput},
    {"output_fifo_not_named",
     [](const fs::path& d) {
         plainInput(d);
         ::mkfifo((d / "OLDSTYLE.TMP").c_str(), 0644);
     },
     "in.txt", "", ErrorCode::cannotOpenOutput},
    {"output_in_missing_directory", plainInput, "in.txt", "nowhere/out.txt",
     ErrorCode::cannotOpenOutput},
    {"output_of_another_user_in_a_sticky_directory", stickyDirectoryWithAnotherUsersFile,
     "s/in.txt", "", ErrorCode::cannotOpenOutput, true,
     "Cannot open output file (owned by another user)"},
    {"named_output_of_another_user_in_a_sticky_directory", stickyDirectoryWithAnotherUsersFile,
     "s/in.txt", "s/named.txt", ErrorCode::cannotOpenOutput, true,
     "Cannot open output file (owned by another user)"},
};

// gtest names a case rather than printing its bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// The library refuses what the program refuses, with its message and reason, and leaves
// what was there untouched.
TEST_P(Refusals, AsTheProgramDoes) {
    const RefusalCase& c = GetParam();
    if (c.asRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
    TempDir cliDir("library-refused-cli");
    TempDir libDir("library-refused-lib");
    c.setUp(cliDir.path());
    c.setUp(libDir.path());
    auto at = [](const fs::path& dir, const std::string& name) {
        return name.empty() ? std::string() : (dir / name).string();
    };
    std::vector<std::string> args{"old"};
    if (!c.output.empty()) args.insert(args.end(), {"-o", at(cliDir.path(), c.output)});
    args.push_back(at(cliDir.path(), c.input));
    const CliOutcome cli = runCli(args, cliDir.path());
    EXPECT_EQ(cli.exitCode, 1);

    Session session;
    const Result<std::string> result = session.translateFile(
        Style::oldFashioned, at(libDir.path(), c.input), at(libDir.path(), c.output));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, c.code);
    if (c.message != nullptr) {
        EXPECT_EQ(result.error().message(), c.message);
    }
    std::string message =
        "verbalix-cli: " + result.error().path + ": " + result.error().message() + "\n";
    // The two runs differ only in their directory.
    const std::string libRoot = libDir.path().string();
    for (std::size_t p = message.find(libRoot); p != std::string::npos; p = message.find(libRoot)) {
        message.replace(p, libRoot.size(), cliDir.path().string());
    }
    EXPECT_EQ(message, cli.err);
    EXPECT_EQ(readFile(libDir.path() / "in.txt"),
              fs::exists(libDir.path() / "in.txt") ? kText : "");
    if (fs::exists(libDir.path() / "other.txt")) {
        EXPECT_EQ(readFile(libDir.path() / "other.txt"), "keep");
    }
    if (fs::exists(libDir.path() / "s")) {
        EXPECT_EQ(readFile(libDir.path() / "s" / "OLDSTYLE.TMP"), "x\n");
        EXPECT_EQ(readFile(libDir.path() / "s" / "named.txt"), "x\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Refusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Session, EmptyInputNameIsFileNotFound) {
    Session session;
    const Result<std::string> result = session.translateFile(Style::modern, "");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, ErrorCode::fileNotFound);
    EXPECT_EQ(result.error().message(), "File not found (No such file or directory)");
}

// An output that another job holds is refused while it is held, and taken afterwards.
TEST(Session, OutputHeldByAnotherJobIsRefused) {
    TempDir dir("library-held");
    plainInput(dir.path());
    const fs::path output = dir.path() / "OLDSTYLE.TMP";
    writeFile(output, "held");
    const int holder = ::open(output.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    Session session;
    const Result<std::string> held =
        session.translateFile(Style::oldFashioned, (dir.path() / "in.txt").string());
    ASSERT_FALSE(held);
    EXPECT_EQ(held.error().code, ErrorCode::cannotOpenOutput);
    EXPECT_EQ(held.error().systemError, EWOULDBLOCK);
    EXPECT_EQ(readFile(output), "held");
    ::close(holder);
    EXPECT_TRUE(session.translateFile(Style::oldFashioned, (dir.path() / "in.txt").string()));
}

// Standard output appended onto the input (`-o - in.txt >> in.txt`) would grow forever.
TEST(Session, DescriptorOntoTheInputIsRefused) {
    TempDir dir("library-onto");
    plainInput(dir.path());
    const fs::path input = dir.path() / "in.txt";
    const int fd = ::open(input.c_str(), O_WRONLY | O_APPEND);
    const CliOutcome cli = runCli({"old", "-o", "-", input.string()}, dir.path(), "/dev/null", fd);
    Session session;
    const Status status =
        session.translateFile(Style::oldFashioned, input.string(), Descriptor{fd});
    ::close(fd);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, ErrorCode::cannotOpenOutput);
    EXPECT_EQ("verbalix-cli: " + status.error().path + ": " + status.error().message() + "\n",
              cli.err);
    EXPECT_EQ(readFile(input), kText);
}

// Every entry point refuses a style value outside the enumeration and a moved-from session.
TEST(Session, InvalidArgumentsAreRefused) {
    TempDir dir("library-invalid");
    plainInput(dir.path());
    const std::string input = (dir.path() / "in.txt").string();
    const Style bad = static_cast<Style>(9);
    Session session;
    Session moved(std::move(session));
    std::istringstream in(kText);
    std::ostringstream out;
    const Source source = [](char*, std::size_t) -> std::ptrdiff_t { return 0; };
    const Sink sink = [](const char*, std::size_t) { return 0; };
    // The moved-from session is used on purpose: it must refuse every call.
    for (Session* s : {&moved, &session}) {  // NOLINT(bugprone-use-after-move)
        const Style style = s == &moved ? bad : Style::oldFashioned;
        EXPECT_EQ(s->translate(style, kText).error().code, ErrorCode::invalidArgument);
        EXPECT_EQ(s->translate(style, source, sink).error().code, ErrorCode::invalidArgument);
        EXPECT_EQ(s->translate(style, in, out).error().code, ErrorCode::invalidArgument);
        EXPECT_EQ(s->translate(style, Descriptor{0}, Descriptor{1}).error().code,
                  ErrorCode::invalidArgument);
        EXPECT_EQ(s->translateFile(style, input).error().code, ErrorCode::invalidArgument);
        EXPECT_EQ(s->translateFile(style, input, Descriptor{1}).error().code,
                  ErrorCode::invalidArgument);
    }
    EXPECT_EQ(moved.translate(Style::oldFashioned, source, Sink{}).error().code,
              ErrorCode::invalidArgument);
    // Handles up there are the session's own for its callbacks.
    EXPECT_EQ(
        moved.translate(Style::oldFashioned, Descriptor{INT_MAX - 1}, Descriptor{1}).error().code,
        ErrorCode::invalidArgument);
    // A NUL would cut the name short: another file would be read or replaced.
    EXPECT_EQ(
        moved.translateFile(Style::oldFashioned, input + std::string(1, '\0') + "x").error().code,
        ErrorCode::invalidArgument);
    EXPECT_FALSE(fs::exists(dir.path() / "OLDSTYLE.TMP"));
    EXPECT_THROW((void)moved.translate(bad, kText).value(), BadResultAccess);
    EXPECT_TRUE(moved.translate(Style::oldFashioned, kText));
}

// A failing source or sink ends the translation with its reason; nothing reports success,
// and the session goes on working. Any negative count from a source is a failure, EIO when
// it is no errno; ENOMEM is a shortage of memory.
TEST(Session, FailingSourceOrSinkIsAnIoError) {
    const std::string input = test::generatedText();
    struct FailCase {
        const char* name;
        int failAfterCalls;  // the calls that succeed first
        bool sinkFails;
        long error;  // the sink's errno, or the negative result of the source
        ErrorCode code;
        int reason;
    };
    constexpr ErrorCode kIo = ErrorCode::ioError;
    for (const FailCase& c : {
             FailCase{"sink_at_once", 0, true, ENOSPC, kIo, ENOSPC},
             FailCase{"sink_half_way", 1, true, EPIPE, kIo, EPIPE},
             FailCase{"sink_negative", 1, true, -1, kIo, EIO},
             FailCase{"sink_no_errno", 1, true, 1 << 20, kIo, EIO},
             FailCase{"sink_without_memory", 1, true, ENOMEM, ErrorCode::notEnoughMemory, ENOMEM},
             FailCase{"source_at_once", 0, false, -EIO, kIo, EIO},
             FailCase{"source_half_way", 1, false, -ECONNRESET, kIo, ECONNRESET},
             FailCase{"source_minus_2_to_32", 1, false, -4294967296L, kIo, EIO},
             FailCase{"source_long_min", 1, false, LONG_MIN, kIo, EIO},
             FailCase{"source_without_memory", 1, false, -ENOMEM, ErrorCode::notEnoughMemory,
                      ENOMEM},
         }) {
        SCOPED_TRACE(c.name);
        Session session(3);
        int sourceCalls = 0;
        int sinkCalls = 0;
        std::size_t at = 0;
        const Source source = [&](char* buffer, std::size_t size) -> std::ptrdiff_t {
            if (!c.sinkFails && sourceCalls++ >= c.failAfterCalls) return c.error;
            const std::size_t taken = std::min(size, input.size() - at);
            std::memcpy(buffer, input.data() + at, taken);
            at += taken;
            return static_cast<std::ptrdiff_t>(taken);
        };
        const Sink sink = [&](const char*, std::size_t) {
            return c.sinkFails && sinkCalls++ >= c.failAfterCalls ? static_cast<int>(c.error) : 0;
        };
        const Status status = session.translate(Style::oldFashioned, source, sink);
        ASSERT_FALSE(status);
        EXPECT_EQ(status.error().code, c.code);
        EXPECT_EQ(status.error().systemError, c.reason);
        EXPECT_EQ(status.error().message(), c.code == kIo ? std::string("Input/Output error (") +
                                                                std::strerror(c.reason) + ")"
                                                          : "Not enough memory");
        EXPECT_TRUE(session.translate(Style::oldFashioned, kText));
    }
}

// The caller's exception is the caller's, std::bad_alloc too: it comes back as thrown.
TEST(Session, ExceptionOfASourceOrSinkComesBackAfterTheSessionIsInOrder) {
    Session session;
    const Source source = [](char* buffer, std::size_t) -> std::ptrdiff_t {
        buffer[0] = 'x';
        return 1;
    };
    const Sink sink = [](const char*, std::size_t) { return 0; };
    const Sink throwsRuntime = [](const char*, std::size_t) -> int {
        throw std::runtime_error("sink");
    };
    const Sink throwsBadAlloc = [](const char*, std::size_t) -> int { throw std::bad_alloc(); };
    const Source sourceThrowsBadAlloc = [](char*, std::size_t) -> std::ptrdiff_t {
        throw std::bad_alloc();
    };
    EXPECT_THROW((void)session.translate(Style::modern, source, throwsRuntime), std::runtime_error);
    EXPECT_TRUE(session.translate(Style::modern, kText));
    EXPECT_THROW((void)session.translate(Style::modern, source, throwsBadAlloc), std::bad_alloc);
    EXPECT_TRUE(session.translate(Style::modern, kText));
    EXPECT_THROW((void)session.translate(Style::oldFashioned, sourceThrowsBadAlloc, sink),
                 std::bad_alloc);
    EXPECT_TRUE(session.translate(Style::modern, kText));
}

TEST(Session, BadOutputStreamIsAnIoError) {
    Session session;
    std::istringstream in(kText);
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    const Status status = session.translate(Style::oldFashioned, in, out);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, ErrorCode::ioError);
}

// The range check of the options is the Session's, for every form of translation and
// so for every interface built on it.
TEST(Session, OptionsOutOfRangeAreRefusedInEveryForm) {
    TempDir dir("library-options");
    plainInput(dir.path());
    const std::string input = (dir.path() / "in.txt").string();
    struct Case {
        const char* name;
        Options options;
        const char* reason;
    };
    const char* const kClockRange = "clock out of range 00:00:00.00 to 23:59:59.99";
    const Case cases[] = {
        {"all_too_large", {.clock = ClockTime{99, 99, 99, 999}}, kClockRange},
        {"hour_24", {.clock = ClockTime{24, 0, 0, 0}}, kClockRange},
        {"minute_60", {.clock = ClockTime{0, 60, 0, 0}}, kClockRange},
        {"second_60", {.clock = ClockTime{0, 0, 60, 0}}, kClockRange},
        {"hundredths_100", {.clock = ClockTime{0, 0, 0, 100}}, kClockRange},
        {"negative_hundredths", {.clock = ClockTime{0, 0, 0, -1}}, kClockRange},
        {"negative_hour", {.clock = ClockTime{-1, 0, 0, 0}}, kClockRange},
        {"line_end", {.lineEnd = static_cast<LineEnd>(2), .clock = {}}, "unknown line end"},
    };
    const Source source = [](char*, std::size_t) -> std::ptrdiff_t { return 0; };
    const Sink sink = [](const char*, std::size_t) { return 0; };
    Session session;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Error> errors;
        for (const Style style : {Style::oldFashioned, Style::modern}) {
            errors.push_back(session.translate(style, kText, c.options).error());
            errors.push_back(session.translate(style, source, sink, c.options).error());
            errors.push_back(session.translateFile(style, input, {}, c.options).error());
            errors.push_back(
                session.translate(style, Descriptor{0}, Descriptor{1}, c.options).error());
        }
        for (const Error& error : errors) {
            EXPECT_EQ(error.code, ErrorCode::invalidArgument);
            EXPECT_EQ(error.message(), std::string("Invalid argument (") + c.reason + ")");
        }
        EXPECT_FALSE(fs::exists(dir.path() / "OLDSTYLE.TMP"));
        EXPECT_FALSE(fs::exists(dir.path() / "MODERN.TMP"));
    }
    // The last values in range are taken.
    EXPECT_TRUE(session.translate(Style::modern, kText, {.clock = ClockTime{23, 59, 59, 99}}));
}

// A progress callback that cancels at its n-th report (never for 0) and notes them all.
struct CancelAt {
    explicit CancelAt(std::size_t at) : n(at) {}
    std::size_t n;
    std::vector<Progress> seen;
    ProgressCallback callback() {
        return [this](const Progress& progress) {
            seen.push_back(progress);
            return seen.size() == n ? Decision::cancel : Decision::goOn;
        };
    }
};

std::vector<std::uint64_t> doneOf(const std::vector<Progress>& seen) {
    std::vector<std::uint64_t> done;
    for (const Progress& p : seen) done.push_back(p.done);
    return done;
}

// A cancelled translation, whichever form it takes and wherever it stops, leaves the
// session as it was: what follows is what an uncancelled session gives.
TEST(Session, CancelledThenRepeatedEqualsUncancelled) {
    TempDir dir("library-cancel");
    const std::string big = test::generatedText();  // three refills of the input
    const fs::path bigFile = dir.path() / "big.txt";
    writeFile(bigFile, big);
    // The first text ends inside a paragraph, so the modern caveat state carries over.
    const std::string opening = "It was late and you have a bald cat.\r\n";
    const std::string closing = "\r\nThe end, I think.\r\n";
    for (const Style style : {Style::oldFashioned, Style::modern}) {
        SCOPED_TRACE(style == Style::modern ? "modern" : "old");
        const Options options{.clock = ClockTime{12, 34, 56, 78}};
        Session uncancelled(21);
        std::vector<std::string> expected;
        for (const std::string* text : {&opening, &big, &closing}) {
            expected.push_back(uncancelled.translate(style, *text, options).value());
        }

        Session session(21);
        Options cancelling = options;
        // The very first translation of a session, cancelled before its tables are kept.
        CancelAt first(1);
        cancelling.progress = first.callback();
        EXPECT_EQ(session.translate(style, big, cancelling).error().code, ErrorCode::cancelled);
        EXPECT_EQ(*session.translate(style, opening, options), expected[0]);

        // In memory, at the second of three refills: the text's size is known.
        CancelAt inMemory(2);
        cancelling.progress = inMemory.callback();
        const Result<std::string> none = session.translate(style, big, cancelling);
        ASSERT_FALSE(none);
        EXPECT_EQ(none.error().code, ErrorCode::cancelled);
        EXPECT_EQ(none.error().message(), "Cancelled");
        EXPECT_EQ(doneOf(inMemory.seen), (std::vector<std::uint64_t>{65536, 131072}));
        EXPECT_EQ(inMemory.seen[0].total, big.size());

        // A file job at its last refill: the output it had begun is removed.
        CancelAt fileJob(3);
        cancelling.progress = fileJob.callback();
        const Result<std::string> written =
            session.translateFile(style, bigFile.string(), {}, cancelling);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().code, ErrorCode::cancelled);
        EXPECT_EQ(written.error().path, (dir.path() / outputName(style)).string());
        EXPECT_FALSE(fs::exists(dir.path() / outputName(style)));
        EXPECT_EQ(doneOf(fileJob.seen), (std::vector<std::uint64_t>{65536, 131072, big.size()}));
        EXPECT_EQ(fileJob.seen[2].total, big.size());

        // From a source: no size is known; what reached the sink ends before the text does.
        CancelAt streamed(2);
        cancelling.progress = streamed.callback();
        std::istringstream in(big);
        std::ostringstream out;
        EXPECT_EQ(session.translate(style, in, out, cancelling).error().code, ErrorCode::cancelled);
        EXPECT_FALSE(streamed.seen[0].total.has_value());
        EXPECT_LT(out.str().size(), expected[1].size());
        EXPECT_EQ(out.str(), expected[1].substr(0, out.str().size()));

        EXPECT_EQ(*session.translate(style, big, options), expected[1]);
        EXPECT_EQ(*session.translate(style, closing, options), expected[2]);
    }
}

TEST(Session, ExceptionOfTheProgressCallbackCancelsAndComesBack) {
    const std::string big = test::generatedText();
    Session session(4);
    Options options;
    options.progress = [](const Progress& progress) -> Decision {
        if (progress.done > 70000) throw std::runtime_error("enough");
        return Decision::goOn;
    };
    EXPECT_THROW((void)session.translate(Style::oldFashioned, big, options), std::runtime_error);
    EXPECT_EQ(*session.translate(Style::oldFashioned, kText),
              *Session(4).translate(Style::oldFashioned, kText));
}

std::atomic<bool> signalled{false};
void noteSignal(int) { signalled = true; }

// The kernel's name for where a thread waits ("0" or "" while it runs).
std::string waitChannel(pid_t thread) {
    return readFile("/proc/self/task/" + std::to_string(thread) + "/wchan");
}

// A signal that interrupts a wait for a FIFO's other end, for its data, or for a pipe that
// was left non-blocking, asks the progress callback, which cancels: the call returns
// instead of waiting on.
TEST(Session, SignalDuringABlockedWaitLetsTheCallbackCancel) {
    struct sigaction action {};
    action.sa_handler = noteSignal;  // no SA_RESTART: the wait is interrupted
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
    enum class Wait { forWriter, forData, forReadiness };
    for (const Wait wait : {Wait::forWriter, Wait::forData, Wait::forReadiness}) {
        SCOPED_TRACE(static_cast<int>(wait));
        TempDir dir("library-signal");
        const fs::path fifo = dir.path() / "in.fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        ASSERT_EQ(::fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK), 0);
        signalled = false;
        std::atomic<bool> returned{false};
        const pid_t self = static_cast<pid_t>(::gettid());
        const pthread_t target = ::pthread_self();
        std::thread interrupter([&] {
            int writer = -1;
            // Opening for writing waits for the reader, the job, and the job then reads.
            if (wait == Wait::forData) writer = ::open(fifo.c_str(), O_WRONLY);
            while (!returned) {
                const std::string channel = waitChannel(self);
                if (channel.find("pipe") != std::string::npos ||
                    channel.find("partner") != std::string::npos ||
                    channel.find("poll") != std::string::npos) {
                    ::pthread_kill(target, SIGUSR1);
                }
                std::this_thread::yield();
            }
            if (writer >= 0) ::close(writer);
        });
        Options options;
        options.progress = [](const Progress&) {
            return signalled ? Decision::cancel : Decision::goOn;
        };
        Session session;
        Error error;
        if (wait == Wait::forReadiness) {
            const int sink = ::open("/dev/null", O_WRONLY);
            error = session
                        .translate(Style::oldFashioned, Descriptor{pipeEnds[0]}, Descriptor{sink},
                                   options)
                        .error();
            ::close(sink);
        } else {
            error = session.translateFile(Style::oldFashioned, fifo.string(), {}, options).error();
        }
        returned = true;
        interrupter.join();
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        EXPECT_EQ(error.code, ErrorCode::cancelled);
        EXPECT_FALSE(fs::exists(dir.path() / "OLDSTYLE.TMP"));
    }
    ::sigaction(SIGUSR1, &previous, nullptr);
}

// A signal that the callback lets pass leaves the wait as it was: the data that comes
// after it is translated as if nothing had happened.
TEST(Session, SignalTheCallbackLetsPassKeepsWaiting) {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
    TempDir dir("library-signal-pass");
    const fs::path fifo = dir.path() / "in.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    signalled = false;
    std::atomic<int> asked{0};
    const pid_t self = static_cast<pid_t>(::gettid());
    const pthread_t target = ::pthread_self();
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        // Once the job waits for data, a signal; once the callback has been asked, the data.
        while (waitChannel(self).find("pipe") == std::string::npos) std::this_thread::yield();
        ::pthread_kill(target, SIGUSR1);
        while (asked == 0) std::this_thread::yield();
        EXPECT_EQ(::write(fd, kText.data(), kText.size()), static_cast<ssize_t>(kText.size()));
        ::close(fd);
    });
    Options options;
    options.progress = [&asked](const Progress&) {
        if (signalled) ++asked;
        return Decision::goOn;
    };
    Session session(8);
    const Result<std::string> written =
        session.translateFile(Style::oldFashioned, fifo.string(), {}, options);
    writer.join();
    ::sigaction(SIGUSR1, &previous, nullptr);
    ASSERT_TRUE(written) << written.error().message();
    EXPECT_GE(asked, 1);
    EXPECT_EQ(readFile(*written), *Session(8).translate(Style::oldFashioned, kText));
}

// Every door words a failure from the one table: the C++ text, the C text and the
// message all begin with the same words.
TEST(Session, EveryCodeHasOneText) {
    const std::pair<ErrorCode, const char*> texts[] = {
        {ErrorCode::fileNotFound, "File not found"},
        {ErrorCode::cannotOpenOutput, "Cannot open output file"},
        {ErrorCode::notEnoughMemory, "Not enough memory"},
        {ErrorCode::ioError, "Input/Output error"},
        {ErrorCode::viewerNotFound,
         "WINWORD.EXE or WRITE.EXE or BREEZEW.EXE or NOTEPAD.EXE not found."},
        {ErrorCode::invalidArgument, "Invalid argument"},
        {ErrorCode::cancelled, "Cancelled"},
    };
    for (const auto& [code, text] : texts) {
        EXPECT_EQ(errorText(code), text);
        const Error error{code, "p", 0, "why"};
        EXPECT_EQ(error.message(), std::string(text) + " (why)");
    }
    EXPECT_EQ(errorText(ErrorCode::none), "");
    EXPECT_EQ(outputName(Style::oldFashioned), "OLDSTYLE.TMP");
    EXPECT_EQ(outputName(Style::modern), "MODERN.TMP");
}

}  // namespace
}  // namespace verbalix
