// SPDX-License-Identifier: MIT
// Fault sweeps over whole jobs: every raw file call of a small job fails in turn (and every
// write comes up short in turn), and every table allocation of each translator is refused
// in turn. Each run is held against the fault-free run of the same job.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "job/translation_job.h"
#include "modern/modern_translator.h"
#include "oldstyle/old_fashioned_translator.h"
#include "support/fake_memory.h"
#include "support/faulty_files.h"
#include "support/memory_files.h"
#include "support/scripted_user_side.h"

namespace verbalix::detail {
namespace {

using test::FakeMemory;
using test::FaultyFiles;
using test::MemoryFiles;
using test::ScriptedUserSide;
using Call = FaultyFiles::Call;

// A few lines with every kind of line end, words both translators replace, a sentence
// start after a blank line and a last line without an end.
const std::string kText =
    "It was a cold night.\r\nYou have my word, sir!\nIs it bald?\r\r\n\tThe end";
const std::string kInput = "/texts/letter.txt";
const TimeOfDay kClock{12, 34, 56, 78};

// One whole job of a style on kText, through the scripted desktop. The user answers No
// to the completion question, so no viewer is started.
struct JobRun {
    JobRun(const TranslationStyle& jobStyle, std::size_t bufferSize)
        : style(jobStyle), state({faulty, memory, clock}, RunOptions{bufferSize, false, 0}) {
        disk.files[kInput] = kText;
        desktop.chosenFiles.push_back(kInput);
    }

    void run() { translationJob(style, desktop, state); }

    std::string outputPath() const { return "/texts/" + std::string(style.outputName); }
    std::optional<std::string> output() const {
        const auto it = disk.files.find(outputPath());
        if (it == disk.files.end()) return std::nullopt;
        return it->second;
    }

    const TranslationStyle& style;
    MemoryFiles disk;
    FaultyFiles faulty{disk};
    FakeMemory memory;
    SettableClock clock{kClock};
    RunState state;
    ScriptedUserSide desktop;
};

enum class Ending { inputRefused, outputRefused, ioError, outOfMemory, completed };

// The blocks of a style's filled tables, kept from its first translation to the end of
// the run.
int tableBlocks(const TranslationStyle& style) { return &style == &modernStyle ? 4 : 1; }

std::string failure(const char* text) {
    return ScriptedUserSide::describeMessageBox(text, "Hello!", 0x30);
}

// The whole conversation of a job that ends this way.
std::vector<std::string> expectedCalls(const TranslationStyle& style, const std::string& output,
                                       Ending ending) {
    std::vector<std::string> calls{"chooseInputFile"};
    if (ending == Ending::inputRefused) return {"chooseInputFile", failure("File not found")};
    if (ending == Ending::outputRefused) {
        return {"chooseInputFile", failure("Cannot open output file")};
    }
    if (style.repaintBeforeTranslating) calls.emplace_back("repaint");
    calls.emplace_back("setWaitCursor");
    calls.emplace_back("restoreCursor");
    if (ending == Ending::outOfMemory) calls.push_back(failure("Not enough memory"));
    if (ending == Ending::ioError) {
        calls.push_back(failure("Input/Output error"));
    } else {
        calls.push_back(ScriptedUserSide::describeMessageBox(
            " Translation is in the file " + output + "\rDo you wish to to view the translation?",
            "Done!", 0x4));
    }
    return calls;
}

const TranslationStyle* const kStyles[] = {&oldFashionedStyle, &modernStyle};

std::string styleName(const TranslationStyle* style) {
    return style == &oldFashionedStyle ? "OldFashioned" : "Modern";
}

// ---------------------------------------------------------------------------------------
// I/O faults.

enum class Fault { openForReading, openForWriting, read, write, shortWrite, close };

struct FaultKind {
    Fault fault;
    Call call;  // whose calls are counted
    const char* name;
};

const FaultKind kFaultKinds[] = {
    {Fault::openForReading, Call::openForReading, "open input"},
    {Fault::openForWriting, Call::openForWriting, "open output"},
    {Fault::read, Call::read, "read"},
    {Fault::write, Call::write, "write"},
    {Fault::shortWrite, Call::write, "short write"},
    {Fault::close, Call::close, "close"},
};

// The job closes the output in its step of reporting and the input last.
constexpr int kOutputClose = 1;
constexpr int kInputClose = 2;

void inject(FaultyFiles& files, Fault fault, int k) {
    switch (fault) {
        case Fault::openForReading:
            files.failCall(Call::openForReading, k, EACCES);
            break;
        case Fault::openForWriting:
            files.failCall(Call::openForWriting, k, EACCES);
            break;
        case Fault::read:
            files.failCall(Call::read, k, EIO);
            break;
        case Fault::write:
            files.failCall(Call::write, k, ENOSPC);
            break;
        // Nothing of the block arrives, yet the call reports no error.
        case Fault::shortWrite:
            files.shortWrite(k, 0);
            break;
        case Fault::close:
            files.failCall(Call::close, k, EIO);
            break;
    }
}

Ending endingOf(Fault fault, int k) {
    switch (fault) {
        case Fault::openForReading:
            return Ending::inputRefused;
        case Fault::openForWriting:
            return Ending::outputRefused;
        case Fault::close:
            return k == kOutputClose ? Ending::ioError : Ending::completed;
        default:
            return Ending::ioError;
    }
}

bool isStrictPrefix(const std::string& part, const std::string& whole) {
    return part.size() < whole.size() && whole.compare(0, part.size(), part) == 0;
}

class IoFaultSweep
    : public ::testing::TestWithParam<std::tuple<const TranslationStyle*, std::size_t>> {};

TEST_P(IoFaultSweep, EveryFailedCallIsReportedAndNothingLostPassesForSuccess) {
    const auto& [style, bufferSize] = GetParam();
    JobRun reference(*style, bufferSize);
    reference.run();
    const std::string whole = reference.output().value_or("");
    ASSERT_GT(whole.size(), kText.size());
    ASSERT_EQ(reference.desktop.calls,
              expectedCalls(*style, reference.outputPath(), Ending::completed));
    ASSERT_EQ(reference.faulty.calls(Call::close), kInputClose);

    int points = 0;
    for (const FaultKind& kind : kFaultKinds) {
        const int count = reference.faulty.calls(kind.call);
        for (int k = 1; k <= count; ++k, ++points) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(k) + " of " +
                         std::to_string(count));
            JobRun job(*style, bufferSize);
            inject(job.faulty, kind.fault, k);
            // A job refused its input leaves ioFailed as it was: set it to see that.
            const bool ioFailedBefore = kind.fault == Fault::openForReading;
            job.state.ioFailed = ioFailedBefore;
            job.run();

            const Ending ending = endingOf(kind.fault, k);
            EXPECT_EQ(job.desktop.calls, expectedCalls(*style, job.outputPath(), ending));
            const std::optional<std::string> output = job.output();
            switch (ending) {
                case Ending::inputRefused:
                case Ending::outputRefused:
                    EXPECT_FALSE(output.has_value());
                    break;
                case Ending::ioError:
                    ASSERT_TRUE(output.has_value());
                    if (kind.fault == Fault::close) {
                        // Nothing is lost in memory, but a failed close cannot be known to be.
                    } else if (kind.fault == Fault::read && style == &modernStyle) {
                        // The modern closing remark is still written after a failed read.
                        EXPECT_NE(*output, whole);
                    } else {
                        EXPECT_TRUE(isStrictPrefix(*output, whole));
                    }
                    break;
                default:
                    EXPECT_EQ(output, whole);
            }
            const bool ioFailedAfter = ending == Ending::inputRefused
                                           ? ioFailedBefore
                                           : kind.fault == Fault::close && k == kInputClose;
            EXPECT_EQ(job.state.ioFailed, ioFailedAfter);
            EXPECT_EQ(job.state.ioStatus, 0);
            EXPECT_EQ(job.disk.openCount(), 0);
            const bool translated =
                ending != Ending::inputRefused && ending != Ending::outputRefused;
            EXPECT_EQ(job.memory.held(), translated ? tableBlocks(*style) : 0);
            EXPECT_EQ(job.disk.files.at(kInput), kText);
        }
    }
    std::printf("[  sweep   ] %s, buffer %zu: %d I/O fault points\n",
                std::string(style->outputName).c_str(), bufferSize, points);
}

INSTANTIATE_TEST_SUITE_P(StylesAndBuffers, IoFaultSweep,
                         ::testing::Combine(::testing::ValuesIn(kStyles),
                                            ::testing::Values(std::size_t{1}, std::size_t{65536})),
                         [](const auto& instance) {
                             return styleName(std::get<0>(instance.param)) + "Buffer" +
                                    std::to_string(std::get<1>(instance.param));
                         });

// ---------------------------------------------------------------------------------------
// Memory: each table refused in turn, and the probe at its bound.

class MemorySweep : public ::testing::TestWithParam<const TranslationStyle*> {};

// What a job looks like when the translator found too little memory: nothing read,
// nothing written, every block given back, and still the completion question.
void expectOutOfMemoryJob(JobRun& job) {
    EXPECT_TRUE(job.state.outOfMemory);
    EXPECT_EQ(job.desktop.calls, expectedCalls(job.style, job.outputPath(), Ending::outOfMemory));
    EXPECT_EQ(job.output(), "");
    EXPECT_EQ(job.faulty.calls(Call::read), 0);
    EXPECT_EQ(job.faulty.calls(Call::write), 0);
    EXPECT_EQ(job.memory.held(), 0);
}

TEST_P(MemorySweep, EveryRefusedTableEndsAsTooLittleMemory) {
    const TranslationStyle& style = *GetParam();
    JobRun reference(style, kDefaultBufferSize);
    reference.run();
    const int tables = reference.memory.allocations();
    ASSERT_GE(tables, 1);
    for (int k = 1; k <= tables; ++k) {
        SCOPED_TRACE("table " + std::to_string(k) + " of " + std::to_string(tables));
        JobRun job(style, kDefaultBufferSize);
        job.memory.refuseAllocation(k);
        job.run();
        expectOutOfMemoryJob(job);
    }
    std::printf("[  sweep   ] %s: %d allocation fault points\n",
                std::string(style.outputName).c_str(), tables);
}

TEST_P(MemorySweep, ProbeBelow20000BytesStopsAndAt20000Translates) {
    const TranslationStyle& style = *GetParam();
    JobRun reference(style, kDefaultBufferSize);
    reference.run();

    JobRun tooLittle(style, kDefaultBufferSize);
    tooLittle.memory.setLargestFreeBlock(19999);
    tooLittle.run();
    expectOutOfMemoryJob(tooLittle);
    EXPECT_EQ(tooLittle.memory.allocations(), 0);

    JobRun enough(style, kDefaultBufferSize);
    enough.memory.setLargestFreeBlock(20000);
    enough.run();
    EXPECT_FALSE(enough.state.outOfMemory);
    EXPECT_EQ(enough.desktop.calls, expectedCalls(style, enough.outputPath(), Ending::completed));
    EXPECT_EQ(enough.output(), reference.output());
    EXPECT_EQ(enough.memory.held(), tableBlocks(style));
}

INSTANTIATE_TEST_SUITE_P(Styles, MemorySweep, ::testing::ValuesIn(kStyles),
                         [](const auto& instance) { return styleName(instance.param); });

}  // namespace
}  // namespace verbalix::detail
