// SPDX-License-Identifier: MIT
// The desktop side of whole jobs on the real disk: an input that is gone by the time it is
// opened, an output that may not be written, and the viewer chain started for real.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "job/translation_job.h"
#include "modern/modern_translator.h"
#include "oldstyle/old_fashioned_translator.h"
#include "platform/program_start.h"
#include "support/fake_memory.h"
#include "support/faulty_files.h"
#include "support/scripted_user_side.h"
#include "support/temp_dir.h"

namespace verbalix::detail {
namespace {

namespace fs = std::filesystem;
using test::FakeMemory;
using test::FaultyFiles;
using test::ScriptedUserSide;
using Call = FaultyFiles::Call;
using test::readFile;

const std::string kText = "It was a cold night.\r\nYou have my word!\r\n";

void writeFile(const fs::path& path, const std::string& text, fs::perms perms = {}) {
    std::ofstream(path, std::ios::binary) << text;
    if (perms != fs::perms{}) fs::permissions(path, perms);
}

// A scripted desktop whose file dialog can run something after the choice (the file may
// go away before the job opens it) and whose program starts are real ones, recorded
// with their results.
class RealStartDesktop : public ScriptedUserSide {
public:
    std::function<void()> afterChoice;
    std::vector<std::pair<std::string, StartResult>> results;

    std::string chooseInputFile(const FileDialogSettings& settings) override {
        std::string chosen = ScriptedUserSide::chooseInputFile(settings);
        if (afterChoice) afterChoice();
        return chosen;
    }
    StartResult startProgram(const std::vector<std::string>& argv, int showCommand) override {
        ScriptedUserSide::startProgram(argv, showCommand);
        const StartResult result = verbalix::detail::startProgram(argv, showCommand);
        results.emplace_back(argv[0], result);
        return result;
    }
};

std::string failure(const char* text) {
    return ScriptedUserSide::describeMessageBox(text, "Hello!", 0x30);
}

struct DesktopJob : ::testing::Test {
    DesktopJob() {
        // Blanks and both kinds of quotes in the directory of input and output.
        texts = root / "my texts/it's \"here\"";
        fs::create_directories(texts);
        input = texts / "letter.txt";
        writeFile(input, kText);
        desktop.chosenFiles.push_back(input.string());
        const char* path = std::getenv("PATH");
        savedPath = path != nullptr ? path : "";
        savedDirectory = fs::current_path();
    }
    ~DesktopJob() override {
        ::setenv("PATH", savedPath.c_str(), 1);
        fs::current_path(savedDirectory);
    }

    void run(const TranslationStyle& style) { translationJob(style, desktop, state); }

    test::TempDir temp{"desktop"};
    fs::path root = temp.path(), texts, input;
    std::string savedPath;
    fs::path savedDirectory;
    PosixRawFiles disk;
    FaultyFiles files{disk};
    FakeMemory memory;
    SettableClock clock{TimeOfDay{12, 34, 56, 78}};
    RunState state{{files, memory, clock}};
    RealStartDesktop desktop;
};

// ---------------------------------------------------------------------------------------
// Files that fail the job before it translates.

struct RefusalCase {
    const char* name;
    const TranslationStyle* style;
    bool inputVanishes;  // else the output may not be written
    const char* message;
};

const RefusalCase kRefusalCases[] = {
    {"OldInputVanishes", &oldFashionedStyle, true, "File not found"},
    {"ModernInputVanishes", &modernStyle, true, "File not found"},
    {"OldOutputNotWritable", &oldFashionedStyle, false, "Cannot open output file"},
    {"ModernOutputNotWritable", &modernStyle, false, "Cannot open output file"},
};

class DesktopRefusal : public DesktopJob, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DesktopRefusal, IsReportedAndTouchesNoFile) {
    const RefusalCase& c = GetParam();
    const fs::path output = texts / std::string(c.style->outputName);
    // An older translation there stands for a read-only output as much as for a
    // directory without write permission: both refuse the open (root ignores modes).
    writeFile(output, "older translation");
    if (c.inputVanishes) {
        desktop.afterChoice = [&] { fs::remove(input); };
    } else {
        files.failCall(Call::openForWriting, 1, EACCES);
    }
    run(*c.style);
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{"chooseInputFile", failure(c.message)}));
    EXPECT_EQ(readFile(output), "older translation");
    if (!c.inputVanishes) {
        EXPECT_EQ(readFile(input), kText);
    }
    EXPECT_FALSE(state.ioFailed);
    EXPECT_EQ(files.calls(Call::read), 0);
    EXPECT_EQ(files.calls(Call::close), c.inputVanishes ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DesktopRefusal, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// ---------------------------------------------------------------------------------------
// The viewer chain with real program starts.

// A program that writes its argument count and arguments, one a line, to `record`;
// renamed into place so that a half-written record is never read. Only the program's own
// folder is on the PATH, so it names mv in full.
void writeRecorder(const fs::path& program, const fs::path& record) {
    writeFile(program,
              "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.string() +
                  ".part' && /bin/mv '" + record.string() + ".part' '" + record.string() + "'\n",
              fs::perms::owner_all);
}

// The record once the started program has written it; empty when it never does.
std::string awaitRecord(const fs::path& record) {
    for (int i = 0; i < 1000 && !fs::exists(record); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return readFile(record);
}

using Results = std::vector<std::pair<std::string, StartResult>>;

// The chain when nothing can be found: the fixed DOS paths have no directory, every other
// program is missing, and so is the default application after the last row.
const Results kNothingFound = {
    {"WINWORD.EXE", StartResult::fileNotFound},
    {"C:\\WINWORD\\WINWORD.EXE", StartResult::pathNotFound},
    {"C:\\WINDOWS\\WINWORD\\WINWORD.EXE", StartResult::pathNotFound},
    {"WRITE.EXE", StartResult::fileNotFound},
    {"WORDPAD.EXE", StartResult::fileNotFound},
    {"BREEZEW.EXE", StartResult::fileNotFound},
    {"NOTEPAD.EXE", StartResult::fileNotFound},
    {"xdg-open", StartResult::fileNotFound},
};
const std::string kNotFound = ScriptedUserSide::describeMessageBox(
    "WINWORD.EXE or WRITE.EXE or BREEZEW.EXE or NOTEPAD.EXE not found.", "Hello!", 0x30);

int countOf(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

TEST_F(DesktopJob, ViewerChainWithNothingOnThePath) {
    // An empty PATH searches the current directory only: an empty one here. A PATH of
    // one empty directory is a desktop without xdg-open.
    const fs::path empty = root / "no programs";
    fs::create_directories(empty);
    fs::current_path(empty);
    for (const std::string& path : {std::string(), empty.string()}) {
        SCOPED_TRACE("PATH='" + path + "'");
        ::setenv("PATH", path.c_str(), 1);
        desktop.results.clear();
        desktop.calls.clear();
        desktop.chosenFiles = {input.string()};
        desktop.answers = {MessageBoxAnswer::yes};
        run(oldFashionedStyle);
        EXPECT_EQ(desktop.results, kNothingFound);
        EXPECT_EQ(countOf(desktop.calls, kNotFound), 1);
        EXPECT_EQ(desktop.calls.back(), kNotFound);
    }
}

TEST_F(DesktopJob, ViewerGetsAPathWithBlanksAndQuotesAsOneArgument) {
    struct Case {
        const char* program;  // the one program on the PATH
        Results results;
    };
    const Case cases[] = {
        {"WINWORD.EXE", {{"WINWORD.EXE", StartResult::started}}},
        {"xdg-open", {kNothingFound.begin(), kNothingFound.end() - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const fs::path bin = root / (std::string("bin-") + c.program);
        fs::create_directories(bin);
        const fs::path record = root / (std::string("argv-") + c.program);
        writeRecorder(bin / c.program, record);
        ::setenv("PATH", bin.c_str(), 1);
        desktop.results.clear();
        desktop.calls.clear();
        desktop.chosenFiles = {input.string()};
        desktop.answers = {MessageBoxAnswer::yes};
        run(modernStyle);

        Results expected = c.results;
        if (expected.back().second != StartResult::started)
            expected.emplace_back(c.program, StartResult::started);
        EXPECT_EQ(desktop.results, expected);
        EXPECT_EQ(countOf(desktop.calls, kNotFound), 0);
        const std::string output = (texts / "MODERN.TMP").string();
        EXPECT_EQ(awaitRecord(record), "1\n" + output + "\n");
    }
}

}  // namespace
}  // namespace verbalix::detail
