// SPDX-License-Identifier: MIT
#include "job/translation_job.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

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
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Where the stand-in translator notes that it ran; set by each test's fixture.
ScriptedUserSide* translatorWitness = nullptr;

// Keeps the translators' contract and copies the input line by line.
void copyTranslator(RunState& state) {
    // The witness is null outside the Job fixture. The note lands in the same call list as the
    // desktop's own calls, so a test can see where the translation falls between them.
    if (translatorWitness != nullptr) translatorWitness->note("translator");
    // The flag is assigned on every run, so a shortage seen by an earlier job does not linger. A
    // largest block of 19999 counts as too little, while 20000 is enough. On the early return
    // nothing is read or written, which leaves the freshly created output empty.
    state.outOfMemory = state.services.memory.largestFreeBlock() < 20000;
    if (state.outOfMemory) return;
    Line line;
    // An ioFailed that is already set on entry ends the loop before any line is copied. The next
    // job after a failed input close therefore leaves an empty output.
    while (!inputAtEnd(state) && !state.ioFailed) {
        readInputLine(state, line);
        recordIoOutcome(state);
        // Leaving here matters because recordIoOutcome overwrites ioFailed instead of adding to
        // it: after a good write the second call below would set it back to false and lose the
        // read error. It also keeps a cut line out of the output. When the third read fails, "two"
        // is already in the line but only "one\r\n" is written.
        if (state.ioFailed) break;
        writeOutput(state, line.view());
        endOutputLine(state);
        recordIoOutcome(state);
    }
}

// The last field decides whether a repaint is sent before the wait cursor: true sends it, false
// leaves it out.
const TranslationStyle kOld{"OLDSTYLE.TMP", copyTranslator, true};
const TranslationStyle kModern{"MODERN.TMP", copyTranslator, false};

const std::string kInput = "/texts/LETTER.TXT";
const std::string kOutput = "/texts/OLDSTYLE.TMP";
// Compared as a whole with the recorded call, so the leading blank, the \r after the path and the
// path itself must match exactly.
const std::string kQuestion =
    "messageBox \" Translation is in the file /texts/OLDSTYLE.TMP\rDo you wish to to view the "
    "translation?\" \"Done!\" 0x4";

// Uses the same formatter as the scripted desktop, so the result can be compared directly with an
// entry of its call list.
std::string failure(const char* text) {
    return ScriptedUserSide::describeMessageBox(text, "Hello!", 0x30);
}

// Joins an in-memory disk, a fault injector over it and a scripted desktop around one RunState.
// Each test starts with a single 10-byte input and one scripted choice of that file.
struct Job : ::testing::Test {
    Job() {
        translatorWitness = &desktop;
        disk.files[kInput] = "one\r\ntwo\r\n";
        desktop.chosenFiles.push_back(kInput);
    }
    // The witness points into this fixture, so it has to be cleared before the fixture goes away;
    // otherwise a translator run later would write through a dangling pointer.
    ~Job() override { translatorWitness = nullptr; }

    // An empty outputPath lets the job derive the output from the directory of the input and the
    // file name of the style.
    void run(const TranslationStyle& style = kOld, const std::string& outputPath = {}) {
        translationJob(style, desktop, state, JobFiles{.outputPath = outputPath});
    }

    // The order of declaration matters: faulty is built over disk, and state over faulty, memory
    // and clock, so each must exist before its user and be destroyed after it.
    MemoryFiles disk;
    FaultyFiles faulty{disk};
    FakeMemory memory;
    SettableClock clock{TimeOfDay{}};
    // A small buffer, so that the input takes several reads and the output several writes.
    RunState state{{faulty, memory, clock}, RunOptions{4, false, 0}};
    ScriptedUserSide desktop;
};

TEST_F(Job, TranslatesAndOffersTheViewerInTheDocumentedOrder) {
    desktop.answers = {MessageBoxAnswer::yes};
    // With the answer yes and a start that succeeds, the conversation ends in a second repaint and
    // a single startProgram call.
    desktop.startResults["WINWORD.EXE"] = StartResult::started;
    run();
    EXPECT_THAT(desktop.calls, ElementsAre("chooseInputFile", "repaint", "setWaitCursor",
                                           "translator", "restoreCursor", kQuestion, "repaint",
                                           "startProgram WINWORD.EXE /texts/OLDSTYLE.TMP show=3"));
    EXPECT_EQ(disk.files[kOutput], "one\r\ntwo\r\n");
    // During a job jobPath changes from the chosen input to the output path, and it stays there
    // after success.
    EXPECT_EQ(state.jobPath, kOutput);
    EXPECT_EQ(disk.openCount(), 0);
    EXPECT_FALSE(state.ioFailed);
}

TEST_F(Job, ModernStyleSendsNoRepaintBeforeTranslating) {
    // No answer is scripted, and the expected calls stop at the question: no viewer is started.
    run(kModern);
    EXPECT_THAT(desktop.calls,
                ElementsAre("chooseInputFile", "setWaitCursor", "translator", "restoreCursor",
                            "messageBox \" Translation is in the file /texts/MODERN.TMP\rDo you "
                            "wish to to view the translation?\" \"Done!\" 0x4"));
    EXPECT_EQ(disk.files["/texts/MODERN.TMP"], "one\r\ntwo\r\n");
}

TEST_F(Job, FileDialogHasTheDocumentedSettings) {
    run();
    // The size is asserted, not just expected, because the next line indexes into the list. The
    // same holds for the three file types below.
    ASSERT_EQ(desktop.dialogs.size(), 1u);
    const FileDialogSettings& settings = desktop.dialogs[0];
    EXPECT_EQ(settings.title, "Select Ascii text file to translate");
    ASSERT_EQ(settings.types.size(), 3u);
    const std::pair<std::string_view, std::string_view> types[] = {
        {"All Files (*.*)", "*.*"}, {"DOC Files (*.doc)", "*.doc"}, {"TXT Files (*.txt)", "*.txt"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(settings.types[i].text, types[i].first);
        EXPECT_EQ(settings.types[i].pattern, types[i].second);
    }
    EXPECT_EQ(settings.defaultExtension, "txt");
    EXPECT_TRUE(settings.fileMustExist);
}

TEST_F(Job, CancelTouchesNothing) {
    // An empty list of choices stands for a cancelled dialog.
    desktop.chosenFiles.clear();
    // A leftover path from an earlier job is planted to show that cancelling clears it.
    state.jobPath = "/old/OLDSTYLE.TMP";
    run();
    EXPECT_THAT(desktop.calls, ElementsAre("chooseInputFile"));
    EXPECT_TRUE(state.jobPath.empty());
    EXPECT_EQ(faulty.calls(Call::openForReading), 0);
    // The one remaining file is the input from the fixture, so no output was created.
    EXPECT_EQ(disk.files.size(), 1u);
}

// One row per way a job can fail, with the whole conversation and the state afterwards,
// and what the job says happened when it runs without a user.
struct FailureCase {
    const char* name;
    // Runs on the finished fixture just before the job, so it can remove files, plant state or
    // schedule a failure by call number.
    std::function<void(Job&)> arrange;
    std::vector<std::string> calls;  // after chooseInputFile
    std::string output;              // what the output file holds afterwards
    bool ioFailedAfter;
    Outcome outcome;
    // Kept apart from the outcome because a job short of memory still ends with Outcome::ok.
    bool outOfMemory;
    // The errno of the failure that decided the outcome, or 0 where there is none, as for an
    // ioFailed inherited from the previous job.
    int systemError;
};

const std::vector<std::string> kTranslated = {"repaint", "setWaitCursor", "translator",
                                              "restoreCursor"};

std::vector<std::string> translatedThen(std::vector<std::string> rest) {
    std::vector<std::string> calls = kTranslated;
    calls.insert(calls.end(), rest.begin(), rest.end());
    return calls;
}

// GoogleTest finds this overload through the type's namespace and prints the row's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Job already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class JobFailure : public Job, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(JobFailure, ReportsExactlyAsDocumented) {
    const FailureCase& c = GetParam();
    c.arrange(*this);
    run();
    std::vector<std::string> expected = {"chooseInputFile"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_THAT(desktop.calls, ElementsAreArray(expected));
    // Existence is checked first because indexing the map would insert an empty file, and a
    // missing output would then look like an empty one.
    if (disk.files.count(kOutput) != 0) {
        EXPECT_EQ(disk.files[kOutput], c.output);
    } else {
        EXPECT_EQ(c.output, "<none>");
    }
    EXPECT_EQ(state.ioFailed, c.ioFailedAfter);
    // Even where ioFailed stays set, no status may remain pending, since a pending one turns later
    // reads and writes into no-ops.
    EXPECT_EQ(state.ioStatus, 0);
    EXPECT_EQ(disk.openCount(), 0);
}

// Records what a job tells its front end.
struct NotedEvents : JobEvents {
    // Notes go into the desktop's call list, next to the translator's own note, so one comparison
    // covers the order of all three.
    explicit NotedEvents(ScriptedUserSide& noted) : user(noted) {}
    void translating() override { user.note("translating"); }
    void translated() override { user.note("translated"); }
    ScriptedUserSide& user;
};

// The same job without a user: the outcome as data, with the file and the errno, and the
// failures the desktop program shows worded from the outcome's one text.
TEST_P(JobFailure, SaysWhatHappenedAsData) {
    const FailureCase& c = GetParam();
    c.arrange(*this);
    NotedEvents events(desktop);
    const JobOutcome outcome = runTranslationJob(kOld, state, {.inputPath = kInput}, events);
    EXPECT_EQ(outcome.outcome, c.outcome);
    EXPECT_EQ(outcome.outOfMemory, c.outOfMemory);
    EXPECT_EQ(outcome.systemError, c.systemError);
    // Only a missing input is reported with the input's path. Every other outcome, success
    // included, names the output.
    EXPECT_EQ(outcome.path, c.outcome == Outcome::inputMissing ? kInput : kOutput);
    EXPECT_EQ(outcome.reason(), c.systemError == 0 ? "" : std::strerror(c.systemError));
    EXPECT_EQ(state.ioFailed, c.ioFailedAfter);
    EXPECT_EQ(disk.openCount(), 0);
    // Only the translator's bracket reaches the front end; nothing is shown.
    const bool translated =
        c.outcome != Outcome::inputMissing && c.outcome != Outcome::outputRefused;
    const std::vector<std::string> bracket = {"translating", "translator", "translated"};
    // A job that fails while opening its files sends no events at all, so front ends must not wait
    // for translated() in that case.
    EXPECT_EQ(desktop.calls, translated ? bracket : std::vector<std::string>{});
    std::vector<std::string> shown;
    // A shortage of memory has its own box besides the one for the outcome, so it is added even
    // when the outcome is ok.
    if (c.outOfMemory) shown.push_back(failure(outcomeText(Outcome::notEnoughMemory).data()));
    if (c.outcome != Outcome::ok) shown.push_back(failure(outcomeText(c.outcome).data()));
    for (const std::string& box : shown) {
        // Only the presence of each box is checked here; the order and the complete list are the
        // business of ReportsExactlyAsDocumented.
        EXPECT_NE(std::find(c.calls.begin(), c.calls.end(), box), c.calls.end()) << box;
    }
}

// With a 4-byte buffer the reads are "one\r", "\ntwo", "\r\n" and the writes "one\r",
// "\ntwo", "\r\n" (the last one when the output is closed).
const FailureCase kFailures[] = {
    {"InputMissing",
     [](Job& j) { j.disk.files.clear(); },
     {failure("File not found")},
     "<none>",
     false,
     Outcome::inputMissing,
     false,
     ENOENT},
    {"InputUnreadableKeepsIoFailed",
     [](Job& j) {
         j.faulty.failCall(Call::openForReading, 1, EACCES);
         // Set beforehand to show that a job whose input cannot be opened leaves the flag as it
         // found it.
         j.state.ioFailed = true;
     },
     {failure("File not found")},
     "<none>",
     true,
     Outcome::inputMissing,
     false,
     EACCES},
    {"OutputCannotBeCreated",
     [](Job& j) { j.faulty.failCall(Call::openForWriting, 1, EACCES); },
     {failure("Cannot open output file")},
     "<none>",
     false,
     Outcome::outputRefused,
     false,
     EACCES},
    {"OutputCannotBeCreatedAndInputCloseFails",
     [](Job& j) {
         j.faulty.failCall(Call::openForWriting, 1, EROFS);
         // The output was never opened, so the first close is that of the input. Its error sets
         // ioFailed but does not replace EROFS in the outcome. In a job that opened both files the
         // output is closed first and the input second.
         j.faulty.failCall(Call::close, 1, EIO);
     },
     {failure("Cannot open output file")},
     "<none>",
     true,
     Outcome::outputRefused,
     false,
     EROFS},
    {"NotEnoughMemoryStillAsks", [](Job& j) { j.memory.setLargestFreeBlock(19999); },
     translatedThen({failure("Not enough memory"), kQuestion}), "", false, Outcome::ok, true, 0},
    {"ReadFails", [](Job& j) { j.faulty.failCall(Call::read, 3, EIO); },
     translatedThen({failure("Input/Output error")}), "one\r\n", false, Outcome::ioError, false,
     EIO},
    {"WriteFails", [](Job& j) { j.faulty.failCall(Call::write, 2, ENOSPC); },
     translatedThen({failure("Input/Output error")}), "one\r", false, Outcome::ioError, false,
     ENOSPC},
    {"ShortWrite", [](Job& j) { j.faulty.shortWrite(1, 2); },
     translatedThen({failure("Input/Output error")}), "on", false, Outcome::ioError, false, EIO},
    // A failure that surfaces only when the output is closed is no success either.
    {"LastBufferFails", [](Job& j) { j.faulty.failCall(Call::write, 3, ENOSPC); },
     translatedThen({failure("Input/Output error")}), "one\r\ntwo", false, Outcome::ioError, false,
     ENOSPC},
    {"OutputCloseFails", [](Job& j) { j.faulty.failCall(Call::close, 1, EIO); },
     translatedThen({failure("Input/Output error")}), "one\r\ntwo\r\n", false, Outcome::ioError,
     false, EIO},
    {"InputCloseFailsSilently", [](Job& j) { j.faulty.failCall(Call::close, 2, EIO); },
     translatedThen({kQuestion}), "one\r\ntwo\r\n", true, Outcome::ok, false, 0},
    {"IoFailedLeftByThePreviousJob", [](Job& j) { j.state.ioFailed = true; },
     translatedThen({failure("Input/Output error")}), "", false, Outcome::ioError, false, 0},
};

// The row names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, JobFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A watch that notes each report and cancels the job at the cancelAt-th (never at 0).
struct CancellingWatch : JobWatch {
    explicit CancellingWatch(std::size_t at) : cancelAt(at) {}
    bool goOn(std::uint64_t done, std::optional<std::uint64_t> total) override {
        reports.emplace_back(done, total);
        // The report is stored before the comparison, so the size is at least 1 and a cancelAt of
        // 0 never matches. With 2, the first call compares 1 and goes on, and the second compares
        // 2 and cancels.
        return reports.size() != cancelAt;
    }
    std::size_t cancelAt;
    std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> reports;
};

// Fills a table slot on its way, as the translators do on their first run.
void fillingCopyTranslator(RunState& state) {
    // The modern slot is filled although the job writes the old style's file, because the test
    // fills oldFashioned itself. That separates a table made before the job, which must survive,
    // from one made during it, which must go.
    state.tables.modern = std::make_unique<FilledTables>();
    copyTranslator(state);
}

struct CancelCase {
    const char* name;
    std::function<void(Job&)> arrange;
    std::size_t cancelAt;  // the watch's report that cancels, or 0
    const char* outputAfter;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class JobCancel : public Job, public ::testing::WithParamInterface<CancelCase> {};

// However a job is cancelled, it leaves no output that could pass for a translation and
// takes the run back to where it was before.
TEST_P(JobCancel, LeavesNoOutputAndTakesTheRunBack) {
    const CancelCase& c = GetParam();
    // An older output shows the difference between a file that was opened, and so lost its
    // content, and one that was never touched.
    disk.files[kOutput] = "older\r\n";
    // From here on the state gets values unlike those of a fresh run, so that a reset to defaults
    // cannot pass for a restore.
    state.random.setState(1234);
    state.paragraphOpen = true;
    state.paragraphIndent = 3;
    state.outOfMemory = true;
    state.jobPath = "/before";
    state.tables.oldFashioned = std::make_unique<FilledTables>();
    c.arrange(*this);
    const TranslationStyle filling{"OLDSTYLE.TMP", fillingCopyTranslator, false};
    CancellingWatch watch(c.cancelAt);
    JobEvents events;
    const JobOutcome outcome =
        runTranslationJob(filling, state, {.inputPath = kInput}, events, &watch);
    EXPECT_EQ(outcome.outcome, Outcome::cancelled);
    // The outcome speaks of this job alone, whereas the flag in the state returns to its earlier
    // true, even after the translator has set it to false.
    EXPECT_FALSE(outcome.outOfMemory);
    if (disk.files.count(kOutput) != 0) {
        EXPECT_EQ(disk.files[kOutput], c.outputAfter);
    } else {
        EXPECT_STREQ(c.outputAfter, "<none>");
    }
    EXPECT_EQ(disk.openCount(), 0);
    EXPECT_EQ(state.random.state(), 1234u);
    EXPECT_TRUE(state.paragraphOpen);
    EXPECT_EQ(state.paragraphIndent, 3);
    EXPECT_TRUE(state.outOfMemory);
    EXPECT_FALSE(state.ioFailed);
    EXPECT_EQ(state.ioStatus, 0);
    EXPECT_FALSE(state.cancelled);
    EXPECT_EQ(state.jobPath, "/before");
    EXPECT_NE(state.tables.oldFashioned, nullptr);
    EXPECT_EQ(state.tables.modern, nullptr);
    // The next job runs as if the cancelled one had never been.
    const JobOutcome next = runTranslationJob(kOld, state, {.inputPath = kInput}, events);
    // The scheduled failures belong to call numbers already used up and no watch is passed, so
    // nothing disturbs this second job.
    EXPECT_EQ(next.outcome, Outcome::ok);
    EXPECT_EQ(disk.files[kOutput], "one\r\ntwo\r\n");
}

// With the 4-byte buffer the input "one\r\ntwo\r\n" takes three refills.
const CancelCase kCancels[] = {
    {"WatchAtTheSecondRefill", [](Job&) {}, 2, "<none>"},
    {"WatchAtTheLastRefill", [](Job&) {}, 3, "<none>"},
    {"ReadGivesUp", [](Job& j) { j.faulty.failCall(Call::read, 2, ECANCELED); }, 0, "<none>"},
    {"WriteGivesUp", [](Job& j) { j.faulty.failCall(Call::write, 1, ECANCELED); }, 0, "<none>"},
    // Waiting for a FIFO's other end: nothing was opened, so nothing was emptied.
    {"InputOpenGivesUp", [](Job& j) { j.faulty.failCall(Call::openForReading, 1, ECANCELED); }, 0,
     "older\r\n"},
    {"OutputOpenGivesUp", [](Job& j) { j.faulty.failCall(Call::openForWriting, 1, ECANCELED); }, 0,
     "older\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Rows, JobCancel, ::testing::ValuesIn(kCancels),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The watch hears of every refill, with the input's size.
TEST_F(Job, WatchIsToldOfEveryRefill) {
    CancellingWatch watch(0);
    JobEvents events;
    EXPECT_EQ(runTranslationJob(kOld, state, {.inputPath = kInput}, events, &watch).outcome,
              Outcome::ok);
    using Report = std::pair<std::uint64_t, std::optional<std::uint64_t>>;
    // The first number is the running total of bytes read, including the refill just made: 4, 4 +
    // 4 = 8, then 8 + 2 = 10. Reaching the end of the input adds no further report.
    EXPECT_THAT(watch.reports, ElementsAre(Report{4, 10}, Report{8, 10}, Report{10, 10}));
}

TEST_F(Job, AFailedInputCloseFailsTheNextJob) {
    disk.files["/b/B.TXT"] = "b\r\n";
    desktop.chosenFiles.push_back("/b/B.TXT");
    // The second close is the input's, after the output has been closed successfully, so the first
    // job still succeeds and only leaves ioFailed set.
    faulty.failCall(Call::close, 2, EIO);
    run();
    // Drops the first conversation, so that only the second job's calls are compared.
    desktop.calls.clear();
    run();
    EXPECT_THAT(desktop.calls, ElementsAreArray([] {
                    std::vector<std::string> calls = {"chooseInputFile"};
                    for (const auto& call : translatedThen({failure("Input/Output error")})) {
                        calls.push_back(call);
                    }
                    return calls;
                }()));
    EXPECT_EQ(disk.files["/b/OLDSTYLE.TMP"], "");
    // The job that reports the inherited failure also uses it up, so it does not spread to a third
    // one.
    EXPECT_FALSE(state.ioFailed);
}

TEST_F(Job, OutputNamedByTheCallerReplacesTheDerivedOne) {
    run(kOld, "/elsewhere/result.txt");
    EXPECT_EQ(disk.files["/elsewhere/result.txt"], "one\r\ntwo\r\n");
    EXPECT_EQ(disk.files.count(kOutput), 0u);
    EXPECT_EQ(state.jobPath, "/elsewhere/result.txt");
    EXPECT_EQ(desktop.calls.back(),
              ScriptedUserSide::describeMessageBox(
                  " Translation is in the file /elsewhere/result.txt\rDo you wish to to view the "
                  "translation?",
                  "Done!", 4));
}

TEST_F(Job, ChoosingTheOutputItselfAsInputIsRefused) {
    disk.files[kOutput] = "precious\r\n";
    // The chosen file already has the style's output name, so the path derived from its directory
    // is the file itself. It must be refused before being opened for writing, which would empty
    // it.
    desktop.chosenFiles = {kOutput};
    run();
    EXPECT_THAT(desktop.calls, ElementsAre("chooseInputFile", failure("Cannot open output file")));
    EXPECT_EQ(disk.files[kOutput], "precious\r\n");
}

TEST(DeriveOutputPath, CutsAfterTheLastSlash) {
    struct Case {
        const char* input;
        const char* output;
    };
    // A backslash is an ordinary character of a name on this system.
    const Case cases[] = {
        {"D:\\TEXTS\\A.TXT", "OLDSTYLE.TMP"},
        {"a\\b.txt", "OLDSTYLE.TMP"},
        {"/home/u/texts/a.txt", "/home/u/texts/OLDSTYLE.TMP"},
        {"a/b\\c/d.txt", "a/b\\c/OLDSTYLE.TMP"},
        {"a\\b/c\\d.txt", "a\\b/OLDSTYLE.TMP"},
        {"C:LETTER.TXT", "OLDSTYLE.TMP"},  // a colon does not count
        {"LETTER.TXT", "OLDSTYLE.TMP"},
        {"/dir/", "/dir/OLDSTYLE.TMP"},
    };
    MemoryFiles disk;
    FakeMemory memory;
    SettableClock clock{TimeOfDay{}};
    RunState state{{disk, memory, clock}};
    for (const Case& c : cases) {
        // The function takes its input from jobPath and leaves its result there as well as
        // returning it, so the path has to be set anew for each case.
        state.jobPath = c.input;
        EXPECT_EQ(deriveOutputPath(state, kOld), c.output) << c.input;
        EXPECT_EQ(state.jobPath, c.output) << c.input;
    }
    // Paths are never cut, however long.
    const std::string deep = "/" + std::string(300, 'd') + "/" + std::string(200, 'f');
    // The 300-character directory is kept whole and only the 200-character file name is replaced.
    state.jobPath = deep;
    EXPECT_EQ(deriveOutputPath(state, kModern), "/" + std::string(300, 'd') + "/MODERN.TMP");
}

}  // namespace
}  // namespace verbalix::detail
