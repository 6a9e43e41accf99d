// SPDX-License-Identifier: MIT
// --color: when verbalix-cli colours, which text gets which colour, and that the colours
// are all it adds.
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_options.h"
#include "cli/color.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace verbalix::detail {
namespace {

namespace fs = std::filesystem;

// Checks colouring at three levels. The decision, the span colouring and the option parser are
// called directly with tables of cases, and the built program is then run through the ColorCli
// fixture, which gives each test its own directory and an in.txt to translate. The program tests
// mostly compare two runs that differ in one thing, such as the colour option or where the output
// goes, so that any other difference in the bytes fails. The terminal and pipe tests own their
// descriptors and close them in an order that lets their reads come to an end.
TEST(Color, WhenItColours) {
    EXPECT_EQ(parseColorWhen("auto"), ColorWhen::automatic);
    EXPECT_EQ(parseColorWhen("always"), ColorWhen::always);
    EXPECT_EQ(parseColorWhen("never"), ColorWhen::never);
    for (const char* bad : {"", "yes", "Always", "auto "}) EXPECT_FALSE(parseColorWhen(bad)) << bad;

    struct Case {
        ColorWhen when;
        bool terminal;
        // Null stands for a variable that is not set and is kept apart from the empty string. For
        // NO_COLOR both leave the colours on, while "1" turns them off.
        const char* noColor;
        const char* term;
        bool colours;
    };
    // The last two rows set everything against the explicit choice: always still colours with no
    // terminal, NO_COLOR set and a dumb terminal, and never stays plain where automatic would
    // colour.
    const Case cases[] = {
        {ColorWhen::automatic, true, nullptr, "xterm-256color", true},
        {ColorWhen::automatic, true, nullptr, nullptr, true},
        {ColorWhen::automatic, false, nullptr, "xterm", false},
        {ColorWhen::automatic, true, "1", "xterm", false},
        {ColorWhen::automatic, true, "", "xterm", true},  // NO_COLOR counts when not empty
        {ColorWhen::automatic, true, nullptr, "dumb", false},
        {ColorWhen::always, false, "1", "dumb", true},
        {ColorWhen::never, true, nullptr, "xterm", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colorsOutput(c.when, {c.terminal, c.noColor, c.term}), c.colours)
            << static_cast<int>(c.when) << " terminal " << c.terminal << " NO_COLOR "
            << (c.noColor ? c.noColor : "(unset)") << " TERM " << (c.term ? c.term : "(unset)");
    }
}

// Which span gets which colour, in a stretch that starts within the output; line ends
// stay uncoloured.
TEST(Color, EachKindInItsColour) {
    const std::string replaced(kReplacedColor);
    const std::string word(kInsertedWordColor);
    const std::string line(kInsertedLineColor);
    const std::string end(kColorEnd);
    struct Case {
        std::string output;
        std::vector<Change> changes;  // offsets from 100, where the stretch starts
        std::string expected;
    };
    // The first two numbers of a change are its offset and length in the output. With the stretch
    // starting at 100, {104, 7} covers bytes 4 to 10, which is "Amen!  " with both its spaces. A
    // span of nothing but a line end, such as {103, 2} or {101, 2}, must add no colour codes at
    // all, and {100, 12} runs over two lines, so its colour is ended before each line end and
    // begun again after it.
    const Case cases[] = {
        {"plain\r\n", {}, "plain\r\n"},
        {"'Twas late.\r\n",
         {{100, 5, 0, 6, ChangeKind::replaced}},
         replaced + "'Twas" + end + " late.\r\n"},
        {"no. Amen!  I went\r\n",
         {{104, 7, 3, 0, ChangeKind::insertedWord}},
         "no. " + word + "Amen!  " + end + "I went\r\n"},
        {"Verily, then\r\n",
         {{100, 8, 0, 0, ChangeKind::insertedWord}, {108, 4, 0, 4, ChangeKind::replaced}},
         word + "Verily, " + end + replaced + "then" + end + "\r\n"},
        {"x\r\n\r\nCaveat.\r\n",
         {{103, 2, 2, 0, ChangeKind::insertedLine}, {105, 9, 2, 0, ChangeKind::insertedLine}},
         "x\r\n\r\n" + line + "Caveat." + end + "\r\n"},
        {"a\r\nb\n", {{101, 2, 1, 1, ChangeKind::replaced}}, "a\r\nb\n"},
        {"two\r\nlines\r\n",
         {{100, 12, 0, 0, ChangeKind::insertedLine}},
         line + "two" + end + "\r\n" + line + "lines" + end + "\r\n"},
    };
    for (const Case& c : cases) {
        // Starting from text that is already there shows that appendColored adds to the string and
        // does not replace it.
        std::string colored = "before|";
        appendColored(c.output, 100, c.changes, colored);
        EXPECT_EQ(colored, "before|" + c.expected) << c.output;
    }
}

TEST(Color, OptionTakesItsValueOnlyAfterAnEqualsSign) {
    struct Case {
        std::vector<std::string> args;
        std::optional<ColorWhen> color;  // none: refused
        std::vector<std::string> files;
    };
    // A bare --color means automatic and leaves the next argument alone, so in "--color always"
    // the word always is a file name. An empty value after the equals sign is refused like an
    // unknown one.
    const Case cases[] = {
        {{"old"}, ColorWhen::automatic, {}},
        {{"old", "--color"}, ColorWhen::automatic, {}},
        {{"old", "--color=always"}, ColorWhen::always, {}},
        {{"old", "--color=never", "-"}, ColorWhen::never, {"-"}},
        {{"old", "--color", "always"}, ColorWhen::automatic, {"always"}},
        {{"old", "--color=sometimes"}, std::nullopt, {}},
        {{"old", "--color="}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"verbalix-cli"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The pointers lead into the strings of args, so args must not grow or change once this
        // loop has run.
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        // The closing null matches what main receives; it is not part of the count, which comes
        // from args.size().
        argv.push_back(nullptr);
        ::testing::internal::CaptureStderr();
        const ParsedCommandLine parsed =
            parseCommandLine(static_cast<int>(args.size()), argv.data());
        const std::string err = ::testing::internal::GetCapturedStderr();
        // This has to be an ASSERT: for an accepted case the checks further down dereference
        // parsed.options, which is empty after a refusal.
        ASSERT_EQ(parsed.options.has_value(), c.color.has_value()) << args.back() << ": " << err;
        if (!c.color) {
            EXPECT_EQ(parsed.exitStatus, ExitStatus::usage);
            continue;
        }
        EXPECT_EQ(parsed.options->color, *c.color) << args.back();
        EXPECT_EQ(parsed.options->files, c.files) << args.back();
    }
}

// The text without its SGR sequences (ESC [ ... m).
std::string withoutSgr(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            // The search gives the index of the closing 'm', and the loop's own ++i then steps
            // past it. In ESC [ 1 m A, i goes from 0 to 3, and the next character copied is A at
            // 4.
            const std::size_t end = text.find('m', i);
            // A sequence that is never closed is kept as text, so a colour code cut off at the end
            // of the output shows up as a difference.
            if (end != std::string::npos) {
                i = end;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

class ColorCli : public ::testing::Test {
protected:
    ColorCli() : dir_("color-cli") {
        // The lines added to the sample bring in a tab, two sentences on one line, an empty line
        // and a last line without a line end, so the runs on in.txt meet these too.
        std::string text = test::readFile(VERBALIX_SAMPLE);
        text += "Then\tyou have a bald cat!\nEnd. Bad news\n\nlast line";
        test::writeFile(dir_.path() / "in.txt", text);
    }

    // Runs the program inside dir_ with in.txt as its standard input, so relative names in args,
    // and files the program writes by relative name, belong to the test's directory. With no
    // descriptor given, the output is read from the outcome's out; a caller that passes one still
    // owns it and closes it after the run.
    test::ProgramOutcome run(const std::vector<std::string>& args,
                             const std::vector<std::string>& environment = {}, int stdoutFd = -1) {
        return test::runProgram(VERBALIX_CLI, args,
                                {.directory = dir_.path(),
                                 .stdinPath = (dir_.path() / "in.txt").string(),
                                 .stdoutFd = stdoutFd,
                                 .environment = environment});
    }

    test::TempDir dir_;
};

// Always coloured: take the colours away and the bytes are the translation's, in both
// styles, as a filter and with -o -; the colours mark something in each.
TEST_F(ColorCli, ColoursAreAllThatAlwaysAdds) {
    int insertedWords = 0;  // runs with an interjection, an opener or a hedge coloured
    for (const std::vector<std::string>& base :
         {std::vector<std::string>{"old", "--seed", "9"},
          std::vector<std::string>{"modern", "--clock", "10:11:12.13", "--lf"},
          std::vector<std::string>{"old", "-o", "-", "in.txt"},
          std::vector<std::string>{"modern", "--clock", "00:00:00.00", "-o", "-", "in.txt"}}) {
        std::vector<std::string> colored = base;
        colored.push_back("--color=always");
        const test::ProgramOutcome plain = run(base);
        const test::ProgramOutcome marked = run(colored);
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        ASSERT_EQ(marked.exitCode, 0) << marked.err;
        EXPECT_EQ(withoutSgr(marked.out), plain.out) << base[0];
        // Without this check, a program that ignored --color=always would pass the comparison
        // above, since there would be nothing to strip.
        EXPECT_NE(marked.out.find(kReplacedColor), std::string::npos) << base[0];
        // Old-fashioned lines of its own may all be empty, and a line end is not coloured.
        if (base[0] == "modern") {
            EXPECT_NE(marked.out.find(kInsertedLineColor), std::string::npos) << base[0];
        }
        // Counted over the four runs and checked once after the loop, because a single translation
        // may happen to insert no word.
        insertedWords += marked.out.find(kInsertedWordColor) != std::string::npos ? 1 : 0;
    }
    EXPECT_GT(insertedWords, 0);
}

// auto colours a terminal only; a file written by a job never holds a colour.
TEST_F(ColorCli, AutoColoursATerminalOnly) {
    // A terminal type that allows colour, so in the next two runs only the missing terminal can be
    // what keeps the colours out.
    const std::vector<std::string> terminalEnvironment{"TERM=xterm", "PATH=/usr/bin:/bin"};
    EXPECT_EQ(run({"old", "--color"}, terminalEnvironment).out.find('\x1b'), std::string::npos);
    EXPECT_EQ(run({"old"}, terminalEnvironment).out.find('\x1b'), std::string::npos);

    struct TerminalCase {
        std::vector<std::string> args;
        std::vector<std::string> environment;
        bool colours;
    };
    const TerminalCase cases[] = {
        {{"old"}, terminalEnvironment, true},
        {{"old", "--color=auto"}, terminalEnvironment, true},
        {{"old", "--color=never"}, terminalEnvironment, false},
        {{"old"}, {"TERM=xterm", "NO_COLOR=1"}, false},
        {{"old"}, {"TERM=dumb"}, false},
    };
    for (const TerminalCase& c : cases) {
        int controller = -1;
        int terminal = -1;
        ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
        // A short text: the terminal's buffer holds all of it until the program ends.
        test::writeFile(dir_.path() / "short.txt", "It was late.\nThen he went\n");
        test::ProgramSetup setup{.directory = dir_.path(),
                                 .stdinPath = (dir_.path() / "short.txt").string(),
                                 .stdoutFd = terminal,
                                 .environment = c.environment};
        const test::ProgramOutcome outcome = test::runProgram(VERBALIX_CLI, c.args, setup);
        // The test's own copy of the terminal side must be closed before the loop below. While it
        // stayed open, read would block once the buffer was empty; with no terminal side open,
        // Linux makes read fail, and the test for > 0 ends the loop on that as well as on 0.
        close(terminal);
        std::string shown;
        char buffer[4096];
        for (ssize_t got; (got = read(controller, buffer, sizeof buffer)) > 0;) {
            shown.append(buffer, static_cast<std::size_t>(got));
        }
        close(controller);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(shown.find("\x1b[") != std::string::npos, c.colours)
            << c.args.back() << " " << c.environment.back();
        // Keeps the cases without colour from passing on empty output.
        EXPECT_NE(shown.find("late"), std::string::npos);
    }

    // Colours are written by the program itself, and still never into the input.
    const std::string input = test::readFile(dir_.path() / "in.txt");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"old", "--color=always"},
          std::vector<std::string>{"old", "--color=always", "-o", "-", "in.txt"}}) {
        // The output is the very file being read, once as standard input and once by name. Opening
        // it with O_APPEND and without O_TRUNC leaves its contents whole, so the comparison at the
        // end can tell whether the program wrote to it.
        const int appended = ::open((dir_.path() / "in.txt").c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(appended, 0);
        const test::ProgramOutcome refused = run(args, {}, appended);
        close(appended);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, "verbalix-cli: " + std::string(args.size() == 2 ? "-" : "in.txt") +
                                   ": Cannot open output file (input file is output file)\n");
        EXPECT_EQ(test::readFile(dir_.path() / "in.txt"), input);
    }

    // Without "-o -" the translation goes to OLDSTYLE.TMP in the working directory, and there even
    // always adds no colour.
    const test::ProgramOutcome job = run({"old", "--color=always", "in.txt"});
    EXPECT_EQ(job.exitCode, 0) << job.err;
    EXPECT_EQ(test::readFile(dir_.path() / "OLDSTYLE.TMP").find('\x1b'), std::string::npos);
}

// The colours come from a plug-in that only a colouring run loads: a program without it
// still translates, and says so, without a crash or a byte written, when asked to colour.
TEST_F(ColorCli, APlainRunNeedsNoPluginAndAColouredOneSaysItIsMissing) {
    // The copy gets a new directory of its own, with no plug-in beside it.
    const fs::path alone = dir_.path() / "bin" / "verbalix-cli";
    fs::create_directories(alone.parent_path());
    fs::copy_file(VERBALIX_CLI, alone);
    test::ProgramSetup setup;
    setup.directory = dir_.path();
    setup.stdinPath = (dir_.path() / "in.txt").string();
    const auto runAlone = [&](const std::vector<std::string>& args) {
        return test::runProgram(alone.string(), args, setup);
    };
    const test::ProgramOutcome plain = runAlone({"old", "--seed", "9"});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(plain.out, run({"old", "--seed", "9"}).out);

    const test::ProgramOutcome colored = runAlone({"old", "--seed", "9", "--color=always"});
    EXPECT_EQ(colored.exitCode, 1);
    // No output at all means the missing plug-in has to be noticed before the first byte of the
    // translation is written.
    EXPECT_EQ(colored.out, "");
    EXPECT_TRUE(colored.err.starts_with("verbalix-cli: cannot colour the output: ")) << colored.err;
    EXPECT_NE(colored.err.find("colored-output.so"), std::string::npos) << colored.err;
}

// The coloured translation onto a non-blocking pipe that fills up is waited on, as a plain
// one is, and arrives whole: a full pipe is no failure.
TEST_F(ColorCli, AFullNonBlockingPipeIsWaitedOn) {
    std::string text = test::readFile(dir_.path() / "in.txt");
    // Six doublings make the text 64 times as long.
    for (int i = 0; i < 6; ++i) text += text;
    test::writeFile(dir_.path() / "big.txt", text);
    const std::vector<std::string> args{"old", "--color=always", "-o", "-", "big.txt"};
    const test::ProgramOutcome captured = run(args);
    ASSERT_EQ(captured.exitCode, 0) << captured.err;
    // 4096 is the pipe size asked for below, so the output is more than four times that and cannot
    // pass through without the pipe filling.
    ASSERT_GT(captured.out.size(), 4 * 4096u);

    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    ::fcntl(pipe[0], F_SETPIPE_SZ, 4096);
    ::fcntl(pipe[1], F_SETFL, ::fcntl(pipe[1], F_GETFL) | O_NONBLOCK);
    std::string drained;
    // Draining needs a thread of its own: run returns only when the program has ended, and the
    // program cannot end while its output waits on a full pipe.
    std::thread drainer([&] {
        ::usleep(200000);  // the pipe fills before anything is taken out
        char buffer[1024];
        for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
            drained.append(buffer, static_cast<std::size_t>(got));
        }
    });
    const test::ProgramOutcome piped = run(args, {}, pipe[1]);
    ::close(pipe[1]);
    // The join comes after the write end is closed, since only then does the drainer's read return
    // 0 and its loop finish. It must also come before the read end is closed and drained is looked
    // at, because the thread uses both.
    drainer.join();
    ::close(pipe[0]);
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    // Comparing inside EXPECT_TRUE makes a failure print the two sizes instead of both long texts.
    EXPECT_TRUE(drained == captured.out) << drained.size() << " bytes of " << captured.out.size();
}

}  // namespace
}  // namespace verbalix::detail
