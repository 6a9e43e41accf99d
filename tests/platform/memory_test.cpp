// SPDX-License-Identifier: MIT
#include "platform/memory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "support/fake_memory.h"

namespace verbalix::detail {
namespace {

// In a child process, so that the limit stays there: with the limit at what counts against
// it already plus 4 MiB, the estimate is those 4 MiB less what the test itself takes
// meanwhile. The address-space limit counts the whole program, the data limit its data.
TEST(SystemMemory, LargestFreeBlockHonoursTheLimits) {
    struct Case {
        const char* name;
        int resource;
        int statmField;  // the field of /proc/self/statm that counts against it
    };
    for (const Case& c : {Case{"RLIMIT_AS", RLIMIT_AS, 0}, Case{"RLIMIT_DATA", RLIMIT_DATA, 5}}) {
        SCOPED_TRACE(c.name);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::size_t pages[7] = {};
            {
                std::ifstream statm("/proc/self/statm");
                for (std::size_t& field : pages) statm >> field;
            }
            const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
            const std::size_t room = 4u << 20;
            const rlimit limit{pages[c.statmField] * page + room, RLIM_INFINITY};
            if (::setrlimit(c.resource, &limit) != 0) ::_exit(2);
            SystemMemory memory;
            const std::size_t largest = memory.largestFreeBlock();
            ::_exit(largest >= room / 2 && largest <= room ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST(SystemMemory, GivesAndTakesBlocks) {
    SystemMemory memory;
    EXPECT_GT(memory.largestFreeBlock(), 20000u);
    void* block = memory.allocate(1 << 20);
    ASSERT_NE(block, nullptr);
    static_cast<char*>(block)[(1 << 20) - 1] = 1;
    memory.release(block);
}

TEST(HeapBlock, IsEmptyWhenRefusedAndReleasedWhenDone) {
    test::FakeMemory memory;
    memory.refuseAllocation(2);
    {
        HeapBlock<int> first(memory, 10);
        HeapBlock<int> refused(memory, 10);
        EXPECT_TRUE(first.ok());
        EXPECT_EQ(first.items().size(), 10u);
        EXPECT_EQ(first.items()[9], 0);
        EXPECT_FALSE(refused.ok());
        EXPECT_TRUE(refused.items().empty());
        EXPECT_EQ(memory.held(), 1);
    }
    EXPECT_EQ(memory.held(), 0);
}

}  // namespace
}  // namespace verbalix::detail
