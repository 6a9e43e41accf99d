// SPDX-License-Identifier: MIT
// The translators' tables are filled once per run: a later translation takes no block and
// writes what a fresh run in the same random and paragraph state would.
#include <gtest/gtest.h>

#include <string>

#include "io/run_state.h"
#include "io/text_file.h"
#include "modern/modern_translator.h"
#include "oldstyle/old_fashioned_translator.h"
#include "support/fake_memory.h"
#include "support/in_memory_run.h"
#include "support/memory_files.h"

namespace verbalix::detail {
namespace {

using test::FaultyFiles;
using test::InMemoryRun;

// Runs both translators over in-memory files and compares a run that already holds filled tables
// with a newly built one. The memory fake counts requests and blocks held, the file fake counts
// reads, and the run state shows the random and paragraph values, so a difference in output can be
// told from a difference in resources. Further cases cover a shortage of memory before and during
// filling, and the return of the blocks when the run state is destroyed.
const TimeOfDay kClock{12, 34, 56, 78};

// Words, phrases and a paragraph end for both styles, then a text that starts mid-paragraph.
const std::string kFirst =
    "It was late and you have a bald friend, I think, who is old.\r\n\r\nThe girls asked.\r\n";
const std::string kSecond = "Perhaps she knows the deaf preacher.\r\nHe was fat.\r\n";

struct StyleCase {
    const char* name;
    void (*translator)(RunState&);
    int blocks;  // of its filled tables
};

const StyleCase kStyles[] = {
    {"old-fashioned", &oldFashionedTranslator, 1},
    {"modern", &modernTranslator, 4},
};

// A fresh run that starts where `run` is now.
void startLike(InMemoryRun& fresh, const InMemoryRun& run) {
    // These values have to be copied before `run` translates again, because that translation moves
    // them on and the two outputs would no longer start from the same point.
    fresh.state.random.setState(run.state.random.state());
    fresh.state.paragraphOpen = run.state.paragraphOpen;
    fresh.state.paragraphIndent = run.state.paragraphIndent;
}

TEST(TableReuse, ALaterTranslationTakesNoBlockAndWritesWhatAFreshRunWould) {
    for (const StyleCase& c : kStyles) {
        SCOPED_TRACE(c.name);
        InMemoryRun run(kClock);
        const std::string first = run.translate(kFirst, c.translator);
        EXPECT_EQ(run.memory.allocations(), c.blocks);

        // The second round begins in the state the first one left, so reuse is checked twice in a
        // row, against a new run each time.
        for (int round = 0; round < 2; ++round) {
            InMemoryRun fresh(kClock);
            startLike(fresh, run);
            EXPECT_EQ(run.translate(kSecond, c.translator), fresh.translate(kSecond, c.translator));
            EXPECT_EQ(run.state.random.state(), fresh.state.random.state());
            EXPECT_EQ(run.state.paragraphOpen, fresh.state.paragraphOpen);
        }
        EXPECT_FALSE(run.state.outOfMemory);
        EXPECT_EQ(run.memory.allocations(), c.blocks);
        EXPECT_EQ(run.memory.held(), c.blocks);

        // The first text again from the state a run starts in: the tables are as filled.
        startLike(run, InMemoryRun(kClock));
        // With the starting state restored, a difference from `first` would point to tables
        // changed by the rounds above.
        EXPECT_EQ(run.translate(kFirst, c.translator), first);
    }
}

TEST(TableReuse, TheMemoryTestStillRunsOnEveryTranslation) {
    for (const StyleCase& c : kStyles) {
        SCOPED_TRACE(c.name);
        InMemoryRun run(kClock);
        run.translate(kFirst, c.translator);
        // The random state and the read count are noted here to show below that a refused
        // translation stops before it draws a number or reads any input.
        const std::uint32_t random = run.state.random.state();
        const int reads = run.faulty.calls(FaultyFiles::Call::read);

        // The limit is pinned from both sides: 19999 refuses the translation, 20000 lets it
        // through and clears outOfMemory again.
        run.memory.setLargestFreeBlock(19999);
        EXPECT_EQ(run.translate(kSecond, c.translator), "");
        EXPECT_TRUE(run.state.outOfMemory);
        EXPECT_EQ(run.faulty.calls(FaultyFiles::Call::read), reads);
        EXPECT_EQ(run.state.random.state(), random);

        run.memory.setLargestFreeBlock(20000);
        EXPECT_NE(run.translate(kSecond, c.translator), "");
        EXPECT_FALSE(run.state.outOfMemory);
        // The refusal did not cost the tables filled earlier, so no block was requested a second
        // time.
        EXPECT_EQ(run.memory.allocations(), c.blocks);
    }
}

TEST(TableReuse, ARefusedFirstFillKeepsNothingAndTheNextTranslationFillsAgain) {
    for (const StyleCase& c : kStyles) {
        for (int refused = 1; refused <= c.blocks; ++refused) {
            SCOPED_TRACE(std::string(c.name) + " refused " + std::to_string(refused));
            InMemoryRun run(kClock);
            run.memory.refuseAllocation(refused);
            EXPECT_EQ(run.translate(kFirst, c.translator), "");
            EXPECT_TRUE(run.state.outOfMemory);
            // Blocks granted before the refused one have been returned; for the modern style with
            // refused = 3 those are the first two.
            EXPECT_EQ(run.memory.held(), 0);

            InMemoryRun fresh(kClock);
            // There is no startLike here: the refused attempt must leave nothing behind that
            // changes the next output.
            EXPECT_EQ(run.translate(kFirst, c.translator), fresh.translate(kFirst, c.translator));
            EXPECT_FALSE(run.state.outOfMemory);
            // A refused request counts too, and filling stops at it: with refused = 2 and four
            // blocks the total is 2 + 4 = 6.
            EXPECT_EQ(run.memory.allocations(), refused + c.blocks);
            EXPECT_EQ(run.memory.held(), c.blocks);
        }
    }
}

TEST(TableReuse, TheEndOfTheRunGivesEveryBlockBack) {
    test::MemoryFiles disk;
    test::FakeMemory memory;
    SettableClock clock(kClock);
    {
        // The state lives in an inner scope while `memory` is declared outside it, so the fake can
        // still be asked once the state is destroyed.
        RunState state({disk, memory, clock});
        int blocks = 0;
        for (const StyleCase& c : kStyles) {
            blocks += c.blocks;
            disk.files["in"] = kFirst;
            openForReading(state, state.inputText, "in");
            openForWriting(state, state.outputText, "out");
            c.translator(state);
            closeText(state, state.outputText);
            closeText(state, state.inputText);
            EXPECT_EQ(takeIoStatus(state), 0);
            EXPECT_FALSE(state.outOfMemory);
        }
        // One state keeps the tables of both styles at the same time, 1 + 4 = 5 blocks.
        EXPECT_EQ(memory.held(), blocks);
    }
    EXPECT_EQ(memory.held(), 0);
}

}  // namespace
}  // namespace verbalix::detail
