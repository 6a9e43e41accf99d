// SPDX-License-Identifier: MIT
// Translations with their changes through the C++ interface: the same bytes as without,
// changes that rebuild them, the same changes whether whole or streamed, and failures.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "changes/change_properties.h"
#include "library/cli_runner.h"
#include "verbalix/verbalix.hpp"

namespace verbalix {

void PrintTo(const Change& c, std::ostream* out) {
    *out << "{out " << c.outputOffset << "+" << c.outputLength << ", in " << c.inputOffset << "+"
         << c.inputLength << ", kind " << static_cast<int>(c.kind) << "}";
}

namespace {

using test::TempDir;
using test::writeFile;

// Two translations in a row in each style, so that the carried state counts too.
TEST(SessionChanges, SameBytesAndChangesThatRebuildThem) {
    const std::string texts[] = {test::readFile(VERBALIX_SAMPLE), test::generatedText()};
    for (const Style style : {Style::oldFashioned, Style::modern}) {
        for (const LineEnd lineEnd : {LineEnd::crLf, LineEnd::lf}) {
            const Options options{lineEnd, ClockTime{8, 15, 0, 0}};
            Session plain(11);
            Session marked(11);
            for (const std::string& text : texts) {
                const Result<std::string> expected = plain.translate(style, text, options);
                const Result<Translation> got = marked.translateWithChanges(style, text, options);
                ASSERT_TRUE(expected && got);
                EXPECT_EQ(got->text, *expected);
                EXPECT_EQ(test::changeFault(text, got->text, got->changes), "");
                EXPECT_FALSE(got->changes.empty());
            }
        }
    }
}

struct Streamed {
    std::string text;
    std::vector<Change> changes;
    int calls = 0;

    ChangeSink sink() {
        return [this](std::string_view output, std::span<const Change> found) {
            for (const Change& c : found) {
                // Each stretch brings the changes that lie within it.
                EXPECT_GE(c.outputOffset, text.size());
                EXPECT_LE(c.outputOffset + c.outputLength, text.size() + output.size());
            }
            text.append(output);
            changes.insert(changes.end(), found.begin(), found.end());
            ++calls;
            return 0;
        };
    }
};

// A filter from a pipe and a file job give what the whole text gives, a stretch at a time.
TEST(SessionChanges, StreamedAsTheWholeText) {
    const std::string text = test::generatedText();
    const Options options{LineEnd::crLf, ClockTime{23, 59, 59, 99}};
    const Result<Translation> whole = Session(5).translateWithChanges(Style::modern, text, options);
    ASSERT_TRUE(whole);

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    std::thread writer([&] {
        for (std::size_t at = 0; at < text.size();) {
            const ssize_t wrote = write(pipeEnds[1], text.data() + at, text.size() - at);
            if (wrote <= 0) break;
            at += static_cast<std::size_t>(wrote);
        }
        close(pipeEnds[1]);
    });
    Streamed filtered;
    const Status status = Session(5).translateWithChanges(Style::modern, Descriptor(pipeEnds[0]),
                                                          filtered.sink(), options);
    writer.join();
    close(pipeEnds[0]);
    ASSERT_TRUE(status) << status.error().message();
    EXPECT_EQ(filtered.text, whole->text);
    EXPECT_EQ(filtered.changes, whole->changes);
    EXPECT_GT(filtered.calls, 1);

    TempDir dir("changes_streamed");
    writeFile(dir.path() / "in.txt", text);
    Streamed filed;
    ASSERT_TRUE(Session(5).translateFileWithChanges(Style::modern, dir.path() / "in.txt",
                                                    filed.sink(), options));
    EXPECT_EQ(filed.text, whole->text);
    EXPECT_EQ(filed.changes, whole->changes);
}

// A sink that fails or throws ends the translation as a failing stream does, and the
// session goes on working; bad arguments and a missing file are refused as elsewhere.
TEST(SessionChanges, FailuresAreReported) {
    const std::string text = test::generatedText();
    TempDir dir("changes_failures");
    writeFile(dir.path() / "in.txt", text);
    Session session(2);
    int calls = 0;
    const ChangeSink failing = [&calls](std::string_view, std::span<const Change>) {
        return ++calls > 1 ? EPIPE : 0;
    };
    const Status failed =
        session.translateFileWithChanges(Style::oldFashioned, dir.path() / "in.txt", failing);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, ErrorCode::ioError);
    EXPECT_EQ(failed.error().systemError, EPIPE);

    const ChangeSink throwing = [](std::string_view, std::span<const Change>) -> int {
        throw std::runtime_error("sink");
    };
    EXPECT_THROW(
        (void)session.translateFileWithChanges(Style::modern, dir.path() / "in.txt", throwing),
        std::runtime_error);
    EXPECT_TRUE(session.translateWithChanges(Style::modern, "It was late.\n"));

    Streamed any;
    EXPECT_EQ(session.translateFileWithChanges(Style::modern, dir.path() / "missing", any.sink())
                  .error()
                  .code,
              ErrorCode::fileNotFound);
    EXPECT_EQ(session.translateWithChanges(Style::modern, Descriptor(-1), any.sink()).error().code,
              ErrorCode::invalidArgument);
    EXPECT_EQ(session.translateWithChanges(Style::modern, Descriptor(0), ChangeSink{}).error().code,
              ErrorCode::invalidArgument);
    EXPECT_EQ(session.translateWithChanges(static_cast<Style>(9), "x").error().code,
              ErrorCode::invalidArgument);
}

}  // namespace
}  // namespace verbalix
