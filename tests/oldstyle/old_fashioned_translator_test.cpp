// SPDX-License-Identifier: MIT
#include "oldstyle/old_fashioned_translator.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "io/text_file.h"
#include "support/draws.h"
#include "support/fake_memory.h"
#include "support/faulty_files.h"
#include "support/files.h"
#include "support/in_memory_run.h"
#include "support/memory_files.h"

namespace verbalix::detail {
namespace {

using test::afterDraws;
using test::FakeMemory;
using test::FaultyFiles;
using test::MemoryFiles;
using test::testData;
using Call = FaultyFiles::Call;

// The word list's one block, kept from a translation that got it to the end of the run.
constexpr int kTableBlocks = 1;

// One program run over in-memory files: open both, translate, close both.
struct Translation : test::InMemoryRun {
    explicit Translation(std::size_t bufferSize) : InMemoryRun({}, bufferSize) {}

    std::string translate(const std::string& input) {
        return InMemoryRun::translate(input, &oldFashionedTranslator);
    }
};

struct GoldenCase {
    const char* input;
    const char* expected;
    int draws;  // counted in draws.txt
    bool lfInput;
};

const GoldenCase kGoldenCases[] = {
    {"letter.txt", "letter.expected", 32, false},
    {"letter.txt", "letter.expected", 32, true},
    {"greeting.txt", "greeting.expected", 19, false},
};

TEST(OldFashionedTranslator, MatchesTheGoldenFilesAtEveryBufferSize) {
    for (const GoldenCase& c : kGoldenCases) {
        for (std::size_t bufferSize : {std::size_t{1}, std::size_t{65536}}) {
            SCOPED_TRACE(std::string(c.input) + (c.lfInput ? " LF" : "") + " buffer " +
                         std::to_string(bufferSize));
            std::string input = testData(std::string("oldstyle/") + c.input);
            ASSERT_FALSE(input.empty());
            if (c.lfInput) {
                for (auto at = input.find('\r'); at != std::string::npos; at = input.find('\r')) {
                    input.erase(at, 1);
                }
            }
            Translation run(bufferSize);
            EXPECT_EQ(run.translate(input), testData(std::string("oldstyle/") + c.expected));
            EXPECT_FALSE(run.state.ioFailed);
            EXPECT_FALSE(run.state.outOfMemory);
            EXPECT_EQ(run.state.random.state(), afterDraws(c.draws));
            EXPECT_EQ(run.memory.held(), kTableBlocks);
        }
    }
}

TEST(OldFashionedTranslator, EmptyInputClosesEitherWay) {
    // The closing draw: 0 from state 0 gives the blessing, 86 after two draws does not.
    struct Case {
        std::uint32_t state;
        std::string output;
    };
    for (const Case& c : {Case{afterDraws(0), "\r\n\r\n\r\nMay God bless thee\r\n\r\n\r\n"},
                          Case{afterDraws(2), "\r\n\r\n"}}) {
        Translation run(65536);
        run.state.random.setState(c.state);
        EXPECT_EQ(run.translate(""), c.output);
        RandomSource expected(c.state);
        expected.randomBelow(100);
        EXPECT_EQ(run.state.random.state(), expected.state());
    }
}

TEST(OldFashionedTranslator, TooLittleMemoryDoesNothing) {
    struct Case {
        std::size_t largest;
        int refused;  // allocation to refuse, 0 for none
        bool outOfMemory;
    };
    for (const Case& c : {Case{19999, 0, true}, Case{20000, 0, false}, Case{1 << 20, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.largest) + " refused " + std::to_string(c.refused));
        Translation run(65536);
        run.memory.setLargestFreeBlock(c.largest);
        run.memory.refuseAllocation(c.refused);
        run.state.outOfMemory = !c.outOfMemory;
        const std::string output = run.translate("It was.\r\n");
        EXPECT_EQ(run.state.outOfMemory, c.outOfMemory);
        EXPECT_EQ(run.memory.held(), c.outOfMemory ? 0 : kTableBlocks);
        if (c.outOfMemory) {
            EXPECT_EQ(output, "");
            EXPECT_EQ(run.state.random.state(), 0u);
            EXPECT_EQ(run.faulty.calls(Call::read), 0);
            EXPECT_EQ(run.memory.allocations(), c.refused);
        } else {
            EXPECT_EQ(output.substr(0, 10), "\r\n'Twas.\r\n");
        }
    }
}

// With one-byte buffers the k-th read or write call is the k-th byte.
TEST(OldFashionedTranslator, StopsAtTheFirstFailure) {
    struct Case {
        const char* name;
        Call call;
        int k;
        std::string input;
        std::string output;
        int writes;  // write calls made, the failing one included
    };
    const Case cases[] = {
        // Bytes 9 and 10 are "zz": the third line is lost, no closing lines follow.
        {"read in the third line", Call::read, 10, "xx\r\nyy\r\nzz\r\n", "\r\nxx\r\nyy\r\n", 10},
        {"write of the first line", Call::write, 3, "xx\r\nyy\r\n", "\r\n", 3},
        {"write of the opening line", Call::write, 1, "xx\r\n", "", 1},
        // From state 0 the blessing comes; its second empty line fails, and no later line
        // may be written, or its success would hide the failure.
        {"write in the closing lines", Call::write, 5, "", "\r\n\r\n", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Translation run(1);
        run.faulty.failCall(c.call, c.k, EIO);
        EXPECT_EQ(run.translate(c.input), c.output);
        EXPECT_TRUE(run.state.ioFailed);
        EXPECT_EQ(run.faulty.calls(Call::write), c.writes);
        EXPECT_EQ(run.memory.held(), kTableBlocks);
    }
}

}  // namespace
}  // namespace verbalix::detail
