// SPDX-License-Identifier: MIT
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

namespace verbalix::detail {
namespace {

// What a child with the given standard streams closed finds after holding them: a bit
// for each thing that went wrong, so that the parent can say which.
enum Wrong { kNotHeld = 1, kFileTookAStream = 2, kClosedStreamWorked = 4, kOpenStreamLost = 8 };

int heldStreamsInChild(bool closeInput, bool closeOutput, bool closeError) {
    int wrong = 0;
    const int keptOutput = ::dup(STDOUT_FILENO);  // to check that an open stream is left alone
    if (closeInput) ::close(STDIN_FILENO);
    if (closeOutput) ::close(STDOUT_FILENO);
    if (closeError) ::close(STDERR_FILENO);
    if (!holdClosedStandardStreams()) wrong |= kNotHeld;
    const int file = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
    if (file <= STDERR_FILENO) wrong |= kFileTookAStream;
    char byte = 'x';
    if (closeInput && (::read(STDIN_FILENO, &byte, 1) >= 0 || errno != EBADF)) {
        wrong |= kClosedStreamWorked;
    }
    if (closeOutput && (::write(STDOUT_FILENO, &byte, 1) >= 0 || errno != EBADF)) {
        wrong |= kClosedStreamWorked;
    }
    if (closeError && (::write(STDERR_FILENO, &byte, 1) >= 0 || errno != EBADF)) {
        wrong |= kClosedStreamWorked;
    }
    if (!closeOutput) {
        struct stat kept {};
        struct stat now {};
        ::fstat(keptOutput, &kept);
        if (::fstat(STDOUT_FILENO, &now) != 0 || now.st_ino != kept.st_ino) {
            wrong |= kOpenStreamLost;
        }
    }
    return wrong;
}

TEST(HoldClosedStandardStreams, NoFileTakesAClosedStreamAndTheStreamStaysUnusable) {
    const struct {
        bool input, output, error;
    } cases[] = {
        {true, true, true},
        {false, true, true},  // >&- 2>&-: the first two files would become them
        {true, false, false},
        {false, false, true},
    };
    for (const auto& c : cases) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) ::_exit(heldStreamsInChild(c.input, c.output, c.error));
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "closed:" << (c.input ? " 0" : "")
                                          << (c.output ? " 1" : "") << (c.error ? " 2" : "");
    }
}

}  // namespace
}  // namespace verbalix::detail
