// SPDX-License-Identifier: MIT
// The C interface: the bytes of verbalix-cli, a status for every misuse, failures that
// cannot pass for success.
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "changes/change_properties.h"
#include "library/cli_runner.h"
#include "verbalix/verbalix.h"
#include "verbalix/verbalix.hpp"

namespace {

namespace fs = std::filesystem;
using verbalix::test::readFile;
using verbalix::test::runCli;
using verbalix::test::TempDir;
using verbalix::test::writeFile;

// Owns one session for a scope. The destructor also runs when a failed ASSERT returns from the
// test early.
struct SessionHandle {
    explicit SessionHandle(uint32_t seed = 0) : session(vx_session_new(seed)) {}
    ~SessionHandle() { vx_session_free(session); }
    vx_session* session;
};

const std::string kText = "It was late, I think.\r\nYou have a bald cat.\r\n";

// A growing text that a read callback hands out in small pieces.
struct Reader {
    // Borrowed, not copied: the string must outlive the call that reads from it.
    const std::string* text;
    // Offset of the next byte to hand out. Once it reaches the size of the text, readPiece returns
    // 0, which ends the stream.
    std::size_t at = 0;
    int failAfter = -1;   // calls before a failure; -1: never
    long failure = -EIO;  // what the failing call returns
};

// Gives the smallest of the room in the buffer, 1000 bytes and what is left. With a large buffer,
// 2500 bytes come as 1000, 1000, 500 and then 0, so the caller has to cope with short reads.
long readPiece(void* context, char* buffer, size_t size) {
    auto& reader = *static_cast<Reader*>(context);
    // The countdown stays at 0 once it gets there, so each later call fails as well. With
    // failAfter = 3, three calls deliver and the fourth fails.
    if (reader.failAfter == 0) return reader.failure;
    if (reader.failAfter > 0) --reader.failAfter;
    const std::size_t taken = std::min({size, std::size_t{1000}, reader.text->size() - reader.at});
    std::memcpy(buffer, reader.text->data() + reader.at, taken);
    reader.at += taken;
    return static_cast<long>(taken);
}

// Collects what writeAll accepts. failAfter counts as in Reader, but error is the positive number
// that the callback returns, where a read returns a negative one.
struct Writer {
    std::string text;
    int failAfter = -1;
    int error = ENOSPC;
};

// Takes the whole piece and returns 0, or takes nothing and returns the error. After a failure,
// text therefore holds exactly the pieces accepted before it.
int writeAll(void* context, const char* data, size_t size) {
    auto& writer = *static_cast<Writer*>(context);
    if (writer.failAfter == 0) return writer.error;
    if (writer.failAfter > 0) --writer.failAfter;
    writer.text.append(data, size);
    return 0;
}

// Whole text and stream through C against the program, both styles, LF and a fixed clock.
TEST(CInterface, SameBytesAsTheProgram) {
    TempDir dir("c-same");
    const std::string input = verbalix::test::generatedText();
    const fs::path inputPath = dir.path() / "in.txt";
    writeFile(inputPath, input);
    struct Case {
        vx_style style;
        const char* styleName;
        vx_options options;
    };
    // The LF case leaves the clock alone and the clock case leaves the line ends alone, so each
    // flag is compared with its own program option.
    for (const Case& c :
         {Case{VX_STYLE_OLD, "old", {VX_LF, 0, 0, 0, 0, nullptr, nullptr}},
          Case{VX_STYLE_MODERN, "modern", {VX_FIXED_CLOCK, 7, 8, 9, 10, nullptr, nullptr}}}) {
        // The seed must be the one given to both sessions below, or the outputs could not be
        // expected to match.
        std::vector<std::string> args{c.styleName, "--seed", "99"};
        if ((c.options.flags & VX_LF) != 0) args.push_back("--lf");
        // The same time as the fields 7, 8, 9, 10 of the options; the last field is hundredths of
        // a second.
        if ((c.options.flags & VX_FIXED_CLOCK) != 0)
            args.insert(args.end(), {"--clock", "07:08:09.10"});
        const auto cli = runCli(args, dir.path(), inputPath.string());
        ASSERT_EQ(cli.exitCode, 0) << cli.err;

        // Each form gets a new session with the same seed, so the stream does not start from a
        // state that the whole-text call has moved on.
        SessionHandle whole(99);
        char* out = nullptr;
        size_t outLen = 0;
        ASSERT_EQ(vx_translate(whole.session, c.style, input.data(), input.size(), &c.options, &out,
                               &outLen),
                  VX_OK);
        EXPECT_EQ(std::string(out, outLen), cli.out);
        // The text is also terminated for use as a C string; the terminator is not counted in
        // outLen.
        EXPECT_EQ(out[outLen], '\0');
        vx_free(out);

        SessionHandle streamed(99);
        Reader reader{&input};
        Writer writer;
        ASSERT_EQ(vx_translate_stream(streamed.session, c.style, readPiece, &reader, writeAll,
                                      &writer, &c.options),
                  VX_OK);
        EXPECT_EQ(writer.text, cli.out);
        // After a success the message is an empty string, not NULL, so it can be read without a
        // check.
        EXPECT_STREQ(vx_session_message(streamed.session), "");
    }
}

TEST(CInterface, FileJobGivesThePathWritten) {
    TempDir dir("c-file");
    const fs::path input = dir.path() / "in.txt";
    writeFile(input, kText);
    // The program's run supplies both expectations: its file gives the bytes, and its standard
    // output gives the path followed by a line feed.
    const auto cli =
        runCli({"modern", "--seed", "4", "--clock", "01:02:03.04", input.string()}, dir.path());
    ASSERT_EQ(cli.exitCode, 0);
    const std::string expected = readFile(dir.path() / "MODERN.TMP");
    // Without this removal, a library call that wrote nothing could still pass by finding the
    // program's file.
    fs::remove(dir.path() / "MODERN.TMP");

    SessionHandle handle(4);
    const vx_options clock{VX_FIXED_CLOCK, 1, 2, 3, 4, nullptr, nullptr};
    char* path = nullptr;
    ASSERT_EQ(
        vx_translate_file(handle.session, VX_STYLE_MODERN, input.c_str(), nullptr, &clock, &path),
        VX_OK);
    EXPECT_EQ(std::string(path) + "\n", cli.out);
    EXPECT_EQ(readFile(path), expected);
    // The caller owns the returned path and releases it with vx_free, as it does a translated
    // text.
    vx_free(path);

    const std::string named = (dir.path() / "named.txt").string();
    // With an output name given, the text goes to that file. The last parameter may be null when
    // the caller does not want the path.
    ASSERT_EQ(vx_translate_file(handle.session, VX_STYLE_OLD, input.c_str(), named.c_str(), nullptr,
                                nullptr),
              VX_OK);
    EXPECT_FALSE(readFile(named).empty());

    const std::string missing = (dir.path() / "missing.txt").string();
    // A marker that is not null and is never dereferenced. Only a call that really clears the
    // parameter can pass the check for null below.
    path = reinterpret_cast<char*>(1);
    EXPECT_EQ(
        vx_translate_file(handle.session, VX_STYLE_OLD, missing.c_str(), nullptr, nullptr, &path),
        VX_FILE_NOT_FOUND);
    EXPECT_EQ(path, nullptr);
    EXPECT_EQ(vx_session_errno(handle.session), ENOENT);
    // The message joins the file name, the text of the status and the system's text for the errno.
    EXPECT_EQ(std::string(vx_session_message(handle.session)),
              missing + ": File not found (No such file or directory)");
}

// Each misuse is a status, and leaves the out parameters empty.
TEST(CInterface, MisuseIsInvalidArgument) {
    SessionHandle handle;
    vx_session* s = handle.session;
    char* out = reinterpret_cast<char*>(1);
    size_t len = 1;
    const vx_options badFlags{8, 0, 0, 0, 0, nullptr, nullptr};
    // 24 is the first hour out of range, and 100 below is the first hundredth out of range, so
    // both test the exact upper limit.
    const vx_options badClock{VX_FIXED_CLOCK, 24, 0, 0, 0, nullptr, nullptr};
    const vx_options badHundredths{VX_FIXED_CLOCK, 0, 0, 0, 100, nullptr, nullptr};
    struct Case {
        const char* name;
        vx_session* session;
        vx_style style;
        const char* in;
        size_t inLen;
        const vx_options* options;
        char** out;
        size_t* outLen;
    };
    // Each row breaks a single rule and is valid otherwise, so the refusal can only come from the
    // fault in its name.
    for (const Case& c : {
             Case{"null_session", nullptr, VX_STYLE_OLD, "a", 1, nullptr, &out, &len},
             Case{"style_too_large", s, vx_style(2), "a", 1, nullptr, &out, &len},
             Case{"null_input_with_length", s, VX_STYLE_OLD, nullptr, 5, nullptr, &out, &len},
             Case{"null_out", s, VX_STYLE_OLD, "a", 1, nullptr, nullptr, &len},
             Case{"null_out_len", s, VX_STYLE_OLD, "a", 1, nullptr, &out, nullptr},
             Case{"unknown_flag", s, VX_STYLE_OLD, "a", 1, &badFlags, &out, &len},
             Case{"hour_24", s, VX_STYLE_MODERN, "a", 1, &badClock, &out, &len},
             Case{"hundredths_100", s, VX_STYLE_MODERN, "a", 1, &badHundredths, &out, &len},
         }) {
        SCOPED_TRACE(c.name);
        // Set again in each round, because the call before has cleared both and the checks would
        // then pass without any work by this call.
        out = reinterpret_cast<char*>(1);
        len = 1;
        EXPECT_EQ(vx_translate(c.session, c.style, c.in, c.inLen, c.options, c.out, c.outLen),
                  VX_INVALID_ARGUMENT);
        // When the row passes null here, the call has no way to reach out, which keeps its marker.
        // The other parameter is still checked: a call without out must set len to 0, and one
        // without outLen must set out to null.
        if (c.out != nullptr) {
            EXPECT_EQ(out, nullptr);
        }
        if (c.outLen != nullptr) {
            EXPECT_EQ(len, 0u);
        }
    }
    // Shared by the refused stream calls; the check of writer.text further down shows that none of
    // them wrote anything.
    Reader reader{&kText};
    Writer writer;
    EXPECT_EQ(
        vx_translate_stream(nullptr, VX_STYLE_OLD, readPiece, &reader, writeAll, &writer, nullptr),
        VX_INVALID_ARGUMENT);
    EXPECT_EQ(vx_translate_stream(s, VX_STYLE_OLD, nullptr, &reader, writeAll, &writer, nullptr),
              VX_INVALID_ARGUMENT);
    EXPECT_EQ(vx_translate_stream(s, VX_STYLE_OLD, readPiece, &reader, nullptr, &writer, nullptr),
              VX_INVALID_ARGUMENT);
    EXPECT_EQ(vx_translate_stream(s, vx_style(7), readPiece, &reader, writeAll, &writer, nullptr),
              VX_INVALID_ARGUMENT);
    EXPECT_EQ(vx_translate_file(s, VX_STYLE_OLD, nullptr, nullptr, nullptr, nullptr),
              VX_INVALID_ARGUMENT);
    EXPECT_EQ(vx_translate_file(nullptr, VX_STYLE_OLD, "in.txt", nullptr, nullptr, nullptr),
              VX_INVALID_ARGUMENT);
    // Left by the file call with a null input path. The call after it has no session in which to
    // leave a message.
    EXPECT_STREQ(vx_session_message(s), "Invalid argument");
    EXPECT_TRUE(writer.text.empty());

    // An empty input needs no pointer.
    ASSERT_EQ(vx_translate(s, VX_STYLE_OLD, nullptr, 0, nullptr, &out, &len), VX_OK);
    // Even an empty input produces some output, so a length of 0 would be wrong here.
    EXPECT_GT(len, 0u);
    vx_free(out);
    // Both release functions accept null, so a caller can clean up without checking first.
    vx_free(nullptr);
    vx_session_free(nullptr);
    // A number outside the known statuses still gives a printable text.
    EXPECT_STREQ(vx_strerror(vx_status(42)), "Unknown status");
}

// The same bytes as vx_translate, with changes that rebuild them from the input; a missing
// out parameter is refused and leaves nothing to release.
TEST(CInterface, TranslationWithChanges) {
    // Two sessions with one seed: one translates plainly, the other records changes, and recording
    // must not alter the bytes.
    SessionHandle plain(4);
    SessionHandle marked(4);
    // The two members left out are set to null by aggregate initialization.
    const vx_options lf{VX_LF, 0, 0, 0, 0};
    char* expected = nullptr;
    size_t expectedLen = 0;
    ASSERT_EQ(vx_translate(plain.session, VX_STYLE_OLD, kText.data(), kText.size(), &lf, &expected,
                           &expectedLen),
              VX_OK);
    char* out = nullptr;
    size_t len = 0;
    vx_change* changes = nullptr;
    size_t count = 0;
    ASSERT_EQ(vx_translate_with_changes(marked.session, VX_STYLE_OLD, kText.data(), kText.size(),
                                        &lf, &out, &len, &changes, &count),
              VX_OK);
    const std::string output(out, len);
    EXPECT_EQ(output, std::string(expected, expectedLen));
    std::vector<verbalix::Change> seen;
    // Copies the C records into the C++ type that changeFault takes. The cast carries the number
    // of the kind over unchanged, so both enumerations have to use the same values.
    for (size_t i = 0; i < count; ++i) {
        seen.push_back({changes[i].output_offset, changes[i].output_length, changes[i].input_offset,
                        changes[i].input_length,
                        static_cast<verbalix::ChangeKind>(changes[i].kind)});
    }
    // An empty string means that no fault was found; otherwise the returned text appears in the
    // failure.
    EXPECT_EQ(verbalix::test::changeFault(kText, output, seen), "");
    // Stops before changes[0] is read if there are no changes.
    ASSERT_GT(count, 0u);
    EXPECT_EQ(changes[0].kind, VX_CHANGE_INSERTED_LINE);  // the empty first line
    // The text and the array of changes are separate allocations, and each needs its own release.
    vx_free(out);
    vx_free(changes);
    vx_free(expected);

    // The first refused call gets null in place of changes, so it cannot touch this marker; it
    // must still clear out and count. The second call gets the address and must replace the marker
    // with null.
    changes = reinterpret_cast<vx_change*>(1);
    count = 1;
    EXPECT_EQ(vx_translate_with_changes(marked.session, VX_STYLE_OLD, "a", 1, nullptr, &out, &len,
                                        nullptr, &count),
              VX_INVALID_ARGUMENT);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(vx_translate_with_changes(marked.session, vx_style(3), "a", 1, nullptr, &out, &len,
                                        &changes, &count),
              VX_INVALID_ARGUMENT);
    EXPECT_EQ(changes, nullptr);
}

// A call on a session from inside its own running call is refused at once, and the
// running call goes on undisturbed to the same bytes as alone.
TEST(CInterface, BusySessionRefusesEveryCall) {
    TempDir dir("c-busy");
    const fs::path inputPath = dir.path() / "in.txt";
    writeFile(inputPath, kText);
    // Over a megabyte before its Ctrl-Z, so that the sink is called many times.
    std::string text = verbalix::test::generatedText();
    // Cuts the text before its first Ctrl-Z, as repeated copies would otherwise carry that
    // character into the middle of the input. The text must contain one: if find returned npos,
    // resize would throw.
    text.resize(text.find('\x1a'));
    std::string input;
    while (input.size() < (1u << 20)) input += text;

    // The context of the outer call's sink. It holds the session that is already running, gathers
    // the outer output and records the status of each inner call.
    struct Inner {
        vx_session* session;
        std::string inputPath;
        std::string text;
        std::vector<vx_status> statuses;
    };
    // Each piece of outer output triggers three inner calls, one for each way to translate, so
    // statuses grows by three per piece.
    const auto writeAndCallIn = [](void* context, const char* data, size_t size) -> int {
        auto& inner = *static_cast<Inner*>(context);
        inner.text.append(data, size);
        char* out = nullptr;
        size_t outLen = 0;
        inner.statuses.push_back(
            vx_translate(inner.session, VX_STYLE_OLD, "x", 1, nullptr, &out, &outLen));
        char* path = nullptr;
        inner.statuses.push_back(vx_translate_file(
            inner.session, VX_STYLE_OLD, inner.inputPath.c_str(), nullptr, nullptr, &path));
        // Local objects keep the inner stream away from the outer reader's position and the outer
        // text.
        Reader reader{&kText};
        Writer writer;
        inner.statuses.push_back(vx_translate_stream(inner.session, VX_STYLE_OLD, readPiece,
                                                     &reader, writeAll, &writer, nullptr));
        // A non-zero result makes the outer call fail, so an inner call that left a result behind
        // is noticed by the ASSERT on the outer status.
        return out == nullptr && path == nullptr && writer.text.empty() ? 0 : EINVAL;
    };
    SessionHandle busy(6);
    Reader reader{&input};
    Inner inner{busy.session, inputPath.string(), {}, {}};
    ASSERT_EQ(vx_translate_stream(busy.session, VX_STYLE_OLD, readPiece, &reader, writeAndCallIn,
                                  &inner, nullptr),
              VX_OK);
    EXPECT_STREQ(vx_session_message(busy.session), "");
    // More than 24 statuses at three per piece means at least nine pieces, so the refusals are
    // tested throughout the run and not just at its start.
    EXPECT_GT(inner.statuses.size(), 3u * 8);
    for (const vx_status status : inner.statuses) EXPECT_EQ(status, VX_INVALID_ARGUMENT);
    // A refused file job must not even create its default output file.
    EXPECT_FALSE(fs::exists(dir.path() / "OLDSTYLE.TMP"));

    // The same seed and input without inner calls give the bytes that the disturbed run must
    // equal.
    SessionHandle alone(6);
    char* out = nullptr;
    size_t outLen = 0;
    ASSERT_EQ(vx_translate(alone.session, VX_STYLE_OLD, input.data(), input.size(), nullptr, &out,
                           &outLen),
              VX_OK);
    // A plain comparison inside EXPECT_TRUE, so a mismatch does not print two strings of over a
    // megabyte.
    EXPECT_TRUE(std::string(out, outLen) == inner.text);
    vx_free(out);

    // Two threads on one session without a lock: each call is done or refused at once.
    std::thread threads[2];
    // One counter for each thread, so the threads share none; they are read only after both joins.
    int unexpected[2] = {};
    for (int t = 0; t < 2; ++t) {
        // t is captured by value because the loop changes it. The rest is captured by reference
        // and stays alive until the joins.
        threads[t] = std::thread([&, t] {
            for (int i = 0; i < 40; ++i) {
                char* translated = nullptr;
                size_t length = 0;
                const vx_status status = vx_translate(busy.session, VX_STYLE_OLD, text.data(),
                                                      text.size(), nullptr, &translated, &length);
                if (status != VX_OK && status != VX_INVALID_ARGUMENT) ++unexpected[t];
                // A refused call leaves translated null, which vx_free accepts, so one release
                // serves both outcomes.
                vx_free(translated);
            }
        });
    }
    // Must come before the counters are read and before the array goes out of scope: destroying a
    // thread that is still joinable ends the process.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(unexpected[0] + unexpected[1], 0);
}

// Short of memory, whatever the limit: vx_session_new gives a session or NULL, never an
// abort (the loader may fail before it), and a translation that runs out is
// VX_NOT_ENOUGH_MEMORY. Each run is a child under a limit of its address space.
TEST(CInterface, ShortOfMemoryIsNotEnoughMemory) {
    if (VERBALIX_SANITIZED) GTEST_SKIP() << "the sanitizers' shadow memory needs more room";
    // Runs the probe program through prlimit, which sets the address space limit and then starts
    // the program, so the test process itself keeps its memory.
    const auto probe = [](std::size_t limit, const std::vector<std::string>& args) {
        std::vector<std::string> all{"--as=" + std::to_string(limit), VERBALIX_MEMORY_PROBE};
        all.insert(all.end(), args.begin(), args.end());
        return verbalix::test::runProgram("/usr/bin/prlimit", all);
    };
    // Coarse steps up to the first limit with a session, then every page below it.
    std::size_t enough = 1u << 20;
    while (enough < (64u << 20) && probe(enough, {"session"}).out != "0 0 \n") enough += 64u << 10;
    // The search above begins at 1 MiB, adds 64 KiB at a time and gives up at 64 MiB.
    ASSERT_LT(enough, 64u << 20) << "no limit gives a session";
    int nullSessions = 0;
    // Covers the 256 KiB below the first sufficient limit in steps of 4096 bytes, which makes 64
    // runs. enough is at least 1 MiB, so the subtraction cannot wrap around.
    for (std::size_t limit = enough - (256u << 10); limit < enough; limit += 4096) {
        const auto run = probe(limit, {"session"});
        SCOPED_TRACE("limit " + std::to_string(limit) + ": " + run.err);
        if (run.out == "no session\n") ++nullSessions;
        // Exit code 127 with nothing on standard output is taken as a failure of the loader,
        // before the probe's own code ran.
        const bool loaderFailed = run.exitCode == 127 && run.out.empty();
        // Otherwise the probe has to end normally with nothing on standard error, so an abort at
        // any of these limits fails the test.
        EXPECT_TRUE(loaderFailed || (run.exitCode == 0 && run.err.empty()))
            << "exit " << run.exitCode << ", stdout " << run.out;
    }
    // Without this count the loop could pass even though the case of a NULL session never
    // occurred.
    EXPECT_GT(nullSessions, 0) << "no limit between the loader and a session was met";

    // This run is started directly, without prlimit. Its line ends in the same message that a read
    // callback failing with -ENOMEM produces in the next test.
    const auto big = verbalix::test::runProgram(VERBALIX_MEMORY_PROBE, {"translate", "32"});
    EXPECT_EQ(big.exitCode, 0) << big.err;
    EXPECT_EQ(big.out, "3 12 -: Not enough memory\n");
}

// A write or read that fails half-way comes back as a failure with its errno, whatever
// number the callback gave: anything negative from a read is a failure.
TEST(CInterface, StreamFailureHalfWay) {
    const std::string input = verbalix::test::generatedText();
    struct Case {
        const char* name;
        vx_style style;
        // Filled in the order text, at, failAfter, failure: {&input, 0, 3, -EIO} delivers three
        // pieces and fails at the fourth call.
        Reader reader;
        // Filled in the order text, failAfter, error: {{}, 1, ENOSPC} accepts one piece and
        // refuses the second.
        Writer writer;
        vx_status status;
        // The errno expected in the session, which need not be the callback's number: 100000 is no
        // errno of the system and is reported as EIO.
        int error;
        const char* message;
    };
    // The large negative reads guard against narrowing a 64-bit long to 32 bits. -4294967296 would
    // become 0 and look like the end of the input, and -4294967291 would become 5 and look like
    // five bytes read. LONG_MIN has no positive counterpart, so it cannot be negated to get an
    // errno. -ENOMEM is the one read failure here with a status of its own.
    const Case cases[] = {
        {"write_fails",
         VX_STYLE_OLD,
         {&input},
         {{}, 1, ENOSPC},
         VX_IO_ERROR,
         ENOSPC,
         "-: Input/Output error (No space left on device)"},
        {"write_no_errno",
         VX_STYLE_OLD,
         {&input},
         {{}, 1, 100000},
         VX_IO_ERROR,
         EIO,
         "-: Input/Output error (Input/output error)"},
        {"read_fails",
         VX_STYLE_MODERN,
         {&input, 0, 3, -EIO},
         {},
         VX_IO_ERROR,
         EIO,
         "-: Input/Output error (Input/output error)"},
        {"read_minus_2_to_32",
         VX_STYLE_OLD,
         {&input, 0, 1, -4294967296L},
         {},
         VX_IO_ERROR,
         EIO,
         "-: Input/Output error (Input/output error)"},
        {"read_long_min",
         VX_STYLE_OLD,
         {&input, 0, 1, LONG_MIN},
         {},
         VX_IO_ERROR,
         EIO,
         "-: Input/Output error (Input/output error)"},
        {"read_low_bits_minus_5",
         VX_STYLE_MODERN,
         {&input, 0, 1, -4294967291L},
         {},
         VX_IO_ERROR,
         EIO,
         "-: Input/Output error (Input/output error)"},
        {"read_without_memory",
         VX_STYLE_OLD,
         {&input, 0, 1, -ENOMEM},
         {},
         VX_NOT_ENOUGH_MEMORY,
         ENOMEM,
         "-: Not enough memory"},
    };
    const vx_options clock{VX_FIXED_CLOCK, 1, 2, 3, 4, nullptr, nullptr};
    // Copied, because the callbacks count down and append inside the reader and the writer, while
    // the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        SessionHandle handle(1);
        EXPECT_EQ(vx_translate_stream(handle.session, c.style, readPiece, &c.reader, writeAll,
                                      &c.writer, &clock),
                  c.status);
        EXPECT_EQ(vx_session_errno(handle.session), c.error);
        EXPECT_STREQ(vx_session_message(handle.session), c.message);
        // What was written is the start of the whole translation (the modern style still
        // closes with its remark after a failed read).
        if (c.style == VX_STYLE_OLD) {
            // Same seed, input and clock as the failed run, so that the partial text can be
            // compared with the start of this one.
            SessionHandle whole(1);
            char* out = nullptr;
            size_t outLen = 0;
            ASSERT_EQ(vx_translate(whole.session, c.style, input.data(), input.size(), &clock, &out,
                                   &outLen),
                      VX_OK);
            // Strictly shorter: output of full length would mean that the failure did not cut
            // anything off.
            EXPECT_LT(c.writer.text.size(), outLen);
            EXPECT_EQ(std::string(out, c.writer.text.size()), c.writer.text);
            vx_free(out);
        }
    }
}

// Cancels at the n-th report and notes each.
struct Canceller {
    // Counted from 1. With 0 it would never cancel, as the list already has one entry at the first
    // comparison.
    std::size_t n;
    std::vector<std::pair<uint64_t, uint64_t>> reports;
};

// The report is stored before the count is compared, so with n = 2 the first call returns VX_GO_ON
// and the second VX_CANCEL. Should reports follow a cancel, they would lengthen the list and fail
// the size checks in the test.
int cancelAtN(void* context, uint64_t done, uint64_t total) {
    auto& canceller = *static_cast<Canceller*>(context);
    canceller.reports.emplace_back(done, total);
    return canceller.reports.size() == canceller.n ? VX_CANCEL : VX_GO_ON;
}

// A cancelled translation gives nothing and leaves the session as it was, in both forms;
// the progress reports carry the text's size, or none for a stream.
TEST(CInterface, CancelledThenRepeatedEqualsUncancelled) {
    const std::string input = verbalix::test::generatedText();
    // Fills text only on success. In any other case it checks that the markers were cleared, so
    // each cancelled call is tested for giving nothing.
    auto translate = [&input](vx_session* session, const vx_options* options, std::string& text) {
        char* out = reinterpret_cast<char*>(1);
        size_t len = 1;
        const vx_status status =
            vx_translate(session, VX_STYLE_OLD, input.data(), input.size(), options, &out, &len);
        if (status == VX_OK) {
            text.assign(out, len);
            vx_free(out);
        } else {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(len, 0u);
        }
        return status;
    };
    SessionHandle plain(6);
    std::string first;
    std::string second;
    // Two translations in a row on one session. The second begins where the first left the
    // session, so both are needed as references.
    ASSERT_EQ(translate(plain.session, nullptr, first), VX_OK);
    ASSERT_EQ(translate(plain.session, nullptr, second), VX_OK);

    SessionHandle handle(6);
    Canceller inMemory{2, {}};
    const vx_options cancelling{VX_PROGRESS, 0, 0, 0, 0, cancelAtN, &inMemory};
    std::string none;
    EXPECT_EQ(translate(handle.session, &cancelling, none), VX_CANCELLED);
    // The dash stands where a file job has its file name.
    EXPECT_STREQ(vx_session_message(handle.session), "-: Cancelled");
    EXPECT_STREQ(vx_strerror(VX_CANCELLED), "Cancelled");
    // Exactly two reports: the translation stops at the cancel. The size also has to be right
    // before reports[0] is read.
    ASSERT_EQ(inMemory.reports.size(), 2u);
    // The first report comes after 65536 bytes of input, with the whole size as the total, so the
    // generated text has to be longer than that.
    EXPECT_EQ(inMemory.reports[0], std::make_pair(uint64_t{65536}, uint64_t{input.size()}));

    Canceller streamed{1, {}};
    const vx_options streaming{VX_PROGRESS, 0, 0, 0, 0, cancelAtN, &streamed};
    Reader reader{&input};
    Writer writer;
    // Runs on the session whose in-memory translation was just cancelled, so two cancelled calls
    // lie behind it before the repeat.
    EXPECT_EQ(vx_translate_stream(handle.session, VX_STYLE_OLD, readPiece, &reader, writeAll,
                                  &writer, &streaming),
              VX_CANCELLED);
    ASSERT_EQ(streamed.reports.size(), 1u);
    EXPECT_EQ(streamed.reports[0].second, VX_SIZE_UNKNOWN);

    std::string again;
    // Had either cancelled call moved the session on, this result would no longer be sure to equal
    // the first one of the undisturbed session; the next call checks the state after it in the
    // same way.
    ASSERT_EQ(translate(handle.session, nullptr, again), VX_OK);
    EXPECT_EQ(again, first);
    ASSERT_EQ(translate(handle.session, nullptr, again), VX_OK);
    EXPECT_EQ(again, second);
}

// The values of the options are checked by the Session, with its reason; the flags and
// the progress pointer by the C interface.
TEST(CInterface, OptionsAreCheckedOnce) {
    SessionHandle handle;
    char* out = nullptr;
    size_t len = 0;
    const vx_options wild{VX_FIXED_CLOCK, 99, 99, 99, 999, nullptr, nullptr};
    EXPECT_EQ(vx_translate(handle.session, VX_STYLE_MODERN, "a", 1, &wild, &out, &len),
              VX_INVALID_ARGUMENT);
    // The brackets hold the reason given by the Session. A null input path, refused in the misuse
    // test, leaves the bare text without a reason.
    EXPECT_STREQ(vx_session_message(handle.session),
                 "Invalid argument (clock out of range 00:00:00.00 to 23:59:59.99)");
    // The flag promises a progress function, so a null pointer is refused before it could be
    // called.
    const vx_options noCallback{VX_PROGRESS, 0, 0, 0, 0, nullptr, nullptr};
    EXPECT_EQ(vx_translate(handle.session, VX_STYLE_OLD, "a", 1, &noCallback, &out, &len),
              VX_INVALID_ARGUMENT);
    // Without its flag a field is not read.
    const vx_options unflagged{0, 99, 0, 0, 0, nullptr, nullptr};
    // The hour 99 passes because VX_FIXED_CLOCK is not set; with the flag, the same value was
    // refused above.
    ASSERT_EQ(vx_translate(handle.session, VX_STYLE_MODERN, "a", 1, &unflagged, &out, &len), VX_OK);
    vx_free(out);
}

}  // namespace
