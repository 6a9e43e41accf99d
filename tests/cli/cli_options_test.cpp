// SPDX-License-Identifier: MIT
// The command line read in-process: what each form of it asks for, and what it refuses.
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "verbalix/version.h"

namespace verbalix::detail {
namespace {

// Feeds argument lists to parseCommandLine and checks what comes back, with no process started.
// parse turns a list into an argc/argv pair and returns the parser's result together with what it
// wrote to stderr. The tests walk tables of rows: a command line that asks for work must yield
// options, and one that ends the program must yield no options but a status and exact output.
// parseClock is also called directly, so that its format and ranges are checked apart from the
// options around it. Captured stderr is shared state of the process, so each capture has to be
// closed before the next begins.
struct Parsed {
    ParsedCommandLine result;
    std::string err;
};

// Takes the list by value because it both adds to it and hands out writable pointers into it.
// Stdout is left alone here: a test that wants it must start its own capture before calling and
// end it afterwards.
Parsed parse(std::vector<std::string> args) {
    // The program name fills argv[0], so rows list only what a user would type after it. This has
    // to come before the pointers are collected, since inserting moves the strings and would leave
    // earlier pointers dangling.
    args.insert(args.begin(), "verbalix-cli");
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which stay alive and unchanged until this
    // function returns. The loop variable is a reference because a copy would be gone by the next
    // round.
    for (std::string& arg : args) argv.push_back(arg.data());
    // argv ends with a null pointer as it does for main, but argc is taken from args and leaves it
    // out: for {"old"} argc is 2 while argv holds 3 entries.
    argv.push_back(nullptr);
    ::testing::internal::CaptureStderr();
    // The parser runs inside this initializer, while stderr is being captured. The text can only
    // be fetched once it has returned, so err starts empty and is filled by the next statement.
    Parsed parsed{parseCommandLine(static_cast<int>(args.size()), argv.data()), {}};
    parsed.err = ::testing::internal::GetCapturedStderr();
    return parsed;
}

// Gives several options in one line with values that differ from the defaults, so a field that was
// never written shows up. The flag --view stands directly before a.txt and must not take it as its
// value.
TEST(ParseCommandLine, OptionsReachTheirFields) {
    const Parsed parsed = parse({"modern", "--seed", "4294967295", "--clock", "01:02:03.04", "--lf",
                                 "--view", "a.txt", "b.txt"});
    // Stops the test here if the line was refused, because dereferencing an empty optional is
    // undefined. The captured stderr then tells why it was refused.
    ASSERT_TRUE(parsed.result.options) << parsed.err;
    const CliOptions& options = *parsed.result.options;
    EXPECT_EQ(options.style, Style::modern);
    // The largest seed accepted, 2^32 - 1: it fits an unsigned 32-bit number but not a signed one.
    // One more, 4294967296, is refused in the table of usage errors below.
    EXPECT_EQ(options.seed, 4294967295u);
    ASSERT_TRUE(options.clock);
    // The four parts of 01:02:03.04 are all different, so two fields stored in each other's place
    // would fail here. The leading zeros do not change the values.
    EXPECT_EQ(options.clock->hour, 1);
    EXPECT_EQ(options.clock->minute, 2);
    EXPECT_EQ(options.clock->second, 3);
    EXPECT_EQ(options.clock->hundredths, 4);
    EXPECT_TRUE(options.lfLineEnds);
    EXPECT_TRUE(options.view);
    // The parentheses around the vector are needed: without them the preprocessor would take the
    // comma between the two names as separating macro arguments.
    EXPECT_EQ(options.files, (std::vector<std::string>{"a.txt", "b.txt"}));
    // Two named files without -o each get an output file, so nothing of the translation goes to
    // standard output.
    EXPECT_FALSE(options.toStandardOutput());
}

// Separates two questions that are easily confused: whether the input is standard input, and
// whether the output is standard output. The row with --output=- and in.txt answers no to the
// first and yes to the second. The rows also fix how -o finds its value: -ox gives "x", -o=x gives
// "=x" because everything after the letter belongs to the value, and a separate "--" after -o is
// itself the value.
TEST(ParseCommandLine, WhereTheTranslationGoes) {
    const struct {
        std::vector<std::string> args;
        // A "-" stays in the list as it was typed, so {"old"} and {"old", "-"} differ here
        // although both are filters.
        std::vector<std::string> files;
        // Empty when no output was named. A "-" is kept as that text and not turned into an empty
        // path.
        std::string outputPath;
        // True when no file is given or when "-" is the only one, whatever -o says.
        bool filter;
        // True for every filter row, and also for a named file whose output path is "-".
        bool toStandardOutput;
    } cases[] = {
        {{"old"}, {}, "", true, true},
        {{"old", "-"}, {"-"}, "", true, true},
        {{"old", "in.txt"}, {"in.txt"}, "", false, false},
        {{"old", "-o", "out.txt", "in.txt"}, {"in.txt"}, "out.txt", false, false},
        {{"old", "--output=-", "in.txt"}, {"in.txt"}, "-", false, true},
        {{"old", "-o", "-", "-"}, {"-"}, "-", true, true},
        {{"old", "-ox", "in.txt"}, {"in.txt"}, "x", false, false},
        {{"old", "-o=x", "in.txt"}, {"in.txt"}, "=x", false, false},
        {{"old", "in.txt", "--lf", "-o", "--"}, {"in.txt"}, "--", false, false},
        {{"--", "old"}, {}, "", true, true},
        // "-" and a digit, or three dashes, start no option.
        {{"old", "-5", "---x"}, {"-5", "---x"}, "", false, false},
        // --color takes its value only after "=".
        {{"old", "--color", "always"}, {"always"}, "", false, false},
        // After "--" a name that looks like an option is a file.
        {{"old", "--", "--seed="}, {"--seed="}, "", false, false},
        {{"old", "--", "--help", "-5"}, {"--help", "-5"}, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Parsed parsed = parse(c.args);
        // An ASSERT returns from the whole test, so a row that is refused also keeps the rows
        // after it from running. The trace above names the row.
        ASSERT_TRUE(parsed.result.options) << parsed.err;
        const CliOptions& options = *parsed.result.options;
        // Every row says old and none sets a seed or a clock, so these three checks hold for the
        // whole table. They also prove that "--seed=" after "--" was not read as an option.
        EXPECT_EQ(options.style, Style::oldFashioned);
        EXPECT_EQ(options.seed, 0u);
        EXPECT_FALSE(options.clock);
        EXPECT_EQ(options.files, c.files);
        EXPECT_EQ(options.outputPath, c.outputPath);
        EXPECT_EQ(options.filter(), c.filter);
        EXPECT_EQ(options.toStandardOutput(), c.toStandardOutput);
    }
}

// What --help prints, every byte of it.
const std::string kHelp =
    "Translates plain text files into old-fashioned or modern English, as the convert buttons "
    "of the desktop program do.\n"
    "Usage: verbalix-cli [OPTIONS] STYLE [FILE...]\n"
    "\n"
    "Positionals:\n"
    "  STYLE TEXT:{old,modern} REQUIRED\n"
    "                              old (old-fashioned) or modern\n"
    "  FILE TEXT ...               Input files, translated one after another\n"
    "\n"
    "Options:\n"
    "  -h,--help                   Print this help message and exit\n"
    "  --version                   Print the version and exit\n"
    "  --seed N                    Random state at program start, 0..4294967295 (default 0)\n"
    "  --clock HH:MM:SS.CC         Time of day from which every modern translation seeds its "
    "random state (default: the real local time)\n"
    "  --lf                        End output lines with LF instead of CR LF\n"
    "  --view                      Open each translation in the first viewer program that can "
    "be started\n"
    "  --color[=WHEN]              Colour what the translation changed when it goes to standard "
    "output: WHEN is auto (the default: only onto a terminal, and not with NO_COLOR set or "
    "TERM=dumb), always or never\n"
    "  -o,--output OUT             Write the translation of the one FILE to OUT (- for "
    "standard output)\n"
    "\n"
    "Each FILE is translated into OLDSTYLE.TMP (old) or MODERN.TMP (modern) beside it, and "
    "that path is printed. Without FILE, or with -, standard input is translated to standard "
    "output.\n"
    "Exit status: 0 when every translation succeeded, 1 when one failed, 2 for a usage error.\n";

// Builds the complete stderr text of a usage error, so that rows hold only the part that differs.
// The message comes without the program name and without a line end, as both are added here.
std::string usageError(const std::string& message) {
    return "verbalix-cli: " + message + "\nTry 'verbalix-cli --help' for more information.\n";
}

// Every command line that ends the program before a job runs: its status and the exact
// bytes on stdout and stderr. When several things are wrong, which one is told follows a
// fixed order: a value missing at the end, --version, the style, each option's value, how
// often an option was given, --help, a missing style, unknown options, then how the
// options go together.
TEST(ParseCommandLine, CommandLinesThatEndTheProgramPrintExactly) {
    // kVersion is converted to a string first so that it can be joined with +, and the expected
    // text follows the version constant without an edit here.
    const std::string version = "verbalix-cli " + std::string(kVersion) + "\n";
    // One message covers a number out of range (4294967296, -1), text that is no number (x), and
    // another option's name taken as the value (--lf).
    const std::string notASeed = usageError("--seed: not a number from 0 to 4294967295");
    const std::string viewNeedsFile = usageError("--view needs a translation written to a file");
    // clang-format off
    const struct {
        // Many rows hold two mistakes to pin down which is reported. In "--clock y --seed x" the
        // seed is named although the clock comes first on the line, so values are not checked in
        // typing order. "--seed 1 --seed x" complains of the value, not of the repetition.
        // Unexpected arguments are listed last first: "--a x --b y" reports "--b --a", and x and y
        // are not listed.
        std::vector<std::string> args;
        // Success goes with help or version text on stdout, usage with a message on stderr. In no
        // row do both streams carry text.
        ExitStatus status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"--help"}, ExitStatus::success, kHelp, ""},
        {{"-h"}, ExitStatus::success, kHelp, ""},
        {{"--help", "old"}, ExitStatus::success, kHelp, ""},
        {{"old", "--help", "--bogus"}, ExitStatus::success, kHelp, ""},
        {{"old", "-", "--help"}, ExitStatus::success, kHelp, ""},
        {{"old", "--help=x"}, ExitStatus::success, kHelp, ""},
        {{"old", "-hv"}, ExitStatus::success, kHelp, ""},
        {{"--version"}, ExitStatus::success, version, ""},
        {{"--version", "--help"}, ExitStatus::success, version, ""},
        {{"--help", "--version"}, ExitStatus::success, version, ""},
        {{"old", "--version=1"}, ExitStatus::success, version, ""},
        {{"ancient", "--version"}, ExitStatus::success, version, ""},
        {{"old", "--seed", "x", "--version"}, ExitStatus::success, version, ""},
        // An abbreviated name takes no value away from the arguments after it.
        {{"old", "--se", "--help"}, ExitStatus::success, kHelp, ""},
        {{}, ExitStatus::usage, "", usageError("STYLE is required")},
        {{"--"}, ExitStatus::usage, "", usageError("STYLE is required")},
        {{"--bogus"}, ExitStatus::usage, "", usageError("STYLE is required")},
        {{"--seed", "1"}, ExitStatus::usage, "", usageError("STYLE is required")},
        {{"ancient", "a.txt"}, ExitStatus::usage, "",
         usageError("STYLE: ancient not in {old,modern}")},
        {{"ancient", "--help"}, ExitStatus::usage, "",
         usageError("STYLE: ancient not in {old,modern}")},
        {{"ancient", "--bogus"}, ExitStatus::usage, "",
         usageError("STYLE: ancient not in {old,modern}")},
        {{"old", "--bogus"}, ExitStatus::usage, "",
         usageError("The following argument was not expected: --bogus")},
        {{"old", "--bogus=1"}, ExitStatus::usage, "",
         usageError("The following argument was not expected: --bogus=1")},
        {{"old", "-x"}, ExitStatus::usage, "",
         usageError("The following argument was not expected: -x")},
        {{"old", "-lf"}, ExitStatus::usage, "",
         usageError("The following argument was not expected: -lf")},
        {{"old", "-xh"}, ExitStatus::usage, "",
         usageError("The following argument was not expected: -xh")},
        {{"old", "-."}, ExitStatus::usage, "",
         usageError("The following argument was not expected: -.")},
        {{"old", "--=a"}, ExitStatus::usage, "",
         usageError("The following argument was not expected: --=a")},
        {{"old", "--bogus", "--", "x"}, ExitStatus::usage, "",
         usageError("The following arguments were not expected: -- --bogus")},
        // Options are known by their whole names only.
        {{"old", "--se", "1"}, ExitStatus::usage, "",
         usageError("The following argument was not expected: --se")},
        {{"old", "--SEED", "1"}, ExitStatus::usage, "",
         usageError("The following argument was not expected: --SEED")},
        {{"old", "--a", "x", "--b", "y"}, ExitStatus::usage, "",
         usageError("The following arguments were not expected: --b --a")},
        {{"old", "--seed"}, ExitStatus::usage, "", usageError("--seed: 1 required N missing")},
        {{"--help", "--seed"}, ExitStatus::usage, "", usageError("--seed: 1 required N missing")},
        {{"old", "--bogus", "--seed"}, ExitStatus::usage, "",
         usageError("--seed: 1 required N missing")},
        {{"old", "--clock"}, ExitStatus::usage, "",
         usageError("--clock: 1 required HH:MM:SS.CC missing")},
        {{"old", "--seed", "x", "--clock"}, ExitStatus::usage, "",
         usageError("--clock: 1 required HH:MM:SS.CC missing")},
        {{"old", "-o"}, ExitStatus::usage, "", usageError("--output: 1 required OUT missing")},
        {{"old", "--output"}, ExitStatus::usage, "",
         usageError("--output: 1 required OUT missing")},
        {{"old", "--seed", "4294967296"}, ExitStatus::usage, "", notASeed},
        {{"old", "--seed", "-1"}, ExitStatus::usage, "", notASeed},
        {{"old", "--seed=x"}, ExitStatus::usage, "", notASeed},
        // A value is the next argument, whatever it looks like.
        {{"old", "--seed", "--lf"}, ExitStatus::usage, "", notASeed},
        {{"old", "--help", "--seed", "x"}, ExitStatus::usage, "", notASeed},
        {{"old", "--clock", "y", "--seed", "x"}, ExitStatus::usage, "", notASeed},
        {{"old", "--seed", "1", "--seed", "x"}, ExitStatus::usage, "", notASeed},
        {{"old", "--clock", "12:34:56"}, ExitStatus::usage, "",
         usageError("--clock: not a time of day HH:MM:SS.CC")},
        {{"old", "--seed", "1", "--seed", "2"}, ExitStatus::usage, "",
         usageError("--seed: At Most 1 required but received 2")},
        {{"old", "--seed", "1", "--seed", "2", "--seed", "3", "--help"}, ExitStatus::usage, "",
         usageError("--seed: At Most 1 required but received 3")},
        {{"old", "-o", "a", "--output=b", "x"}, ExitStatus::usage, "",
         usageError("--output: At Most 1 required but received 2")},
        {{"old", "--lf=x"}, ExitStatus::usage, "", usageError("Could not convert: --lf = x")},
        {{"old", "--lf", "--lf=", "--lf=x"}, ExitStatus::usage, "",
         usageError("Could not convert: --lf = true,true,x")},
        {{"old", "--version=0", "--version=x"}, ExitStatus::usage, "",
         usageError("Could not convert: --version = 0,x")},
        // Every --color is checked, not only the last.
        {{"old", "--color=bad", "--color=auto"}, ExitStatus::usage, "",
         usageError("--color: not auto, always or never")},
        {{"old", "--color=ALWAYS", "--help"}, ExitStatus::usage, "",
         usageError("--color: not auto, always or never")},
        {{"old", "--color="}, ExitStatus::usage, "", usageError("--color= needs a value after the =")},
        {{"old", "--view=x", "--help"}, ExitStatus::usage, "",
         usageError("Could not convert: --view = x")},
        // An empty value after "=" would otherwise take the next argument as the value.
        {{"old", "--seed=", "a.txt"}, ExitStatus::usage, "",
         usageError("--seed= needs a value after the =")},
        {{"old", "--output=", "a.txt"}, ExitStatus::usage, "",
         usageError("--output= needs a value after the =")},
        // Past a "--" that is a value, "--output=" takes the next argument, here none.
        {{"old", "--clock", "--", "--output="}, ExitStatus::usage, "",
         usageError("--output: 1 required OUT missing")},
        {{"old", "-o", "", "a.txt"}, ExitStatus::usage, "", usageError("-o needs a file name")},
        {{"old", "-o", "x"}, ExitStatus::usage, "", usageError("-o needs exactly one FILE")},
        {{"old", "-o", "x", "a.txt", "b.txt"}, ExitStatus::usage, "",
         usageError("-o needs exactly one FILE")},
        {{"old", "-o", "x", "-"}, ExitStatus::usage, "",
         usageError("-o names a file only for a named FILE; redirect the output of a filter "
                    "instead")},
        {{"old", "a.txt", "-"}, ExitStatus::usage, "",
         usageError("- (standard input) must be the only FILE")},
        {{"old", "--view"}, ExitStatus::usage, "", viewNeedsFile},
        {{"old", "--view=1", "-o", "-", "a.txt"}, ExitStatus::usage, "", viewNeedsFile},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        ::testing::internal::CaptureStdout();
        // parse captures stderr itself, inside the stdout capture begun above. The two streams are
        // captured separately, so they may overlap.
        const Parsed parsed = parse(c.args);
        // The stdout capture must end before the checks below, because gtest reports failures on
        // stdout and they would otherwise land in the captured text.
        const std::string out = ::testing::internal::GetCapturedStdout();
        // Empty options are the sign that the program should end now, and exitStatus then says
        // how. The checks are EXPECTs, so a wrong row shows its status and both streams at once
        // and the next rows still run.
        EXPECT_FALSE(parsed.result.options);
        EXPECT_EQ(parsed.result.exitStatus, c.status);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(parsed.err, c.err);
    }
}

// --lf and --view take an optional value after "=": the last one given counts.
TEST(ParseCommandLine, FlagValues) {
    // Only the last value has to be readable: "--lf=x --lf=1" is accepted as on, while a final
    // --lf=x is refused in the table above. A bare --lf and an empty --lf= both mean on. Numbers
    // count by sign, so 2 is on and 0 and -1 are off, and 12abc passes as on. A --version switched
    // off with 0 or no does not end the program, and the other options still apply.
    const struct {
        std::vector<std::string> args;
        bool lfLineEnds;
    } cases[] = {
        {{"old"}, false},
        {{"old", "--lf"}, true},
        {{"old", "--lf="}, true},
        {{"old", "--lf=true"}, true},
        {{"old", "--lf=TRUE"}, true},
        {{"old", "--lf=on"}, true},
        {{"old", "--lf=yes"}, true},
        {{"old", "--lf=2"}, true},
        {{"old", "--lf=false"}, false},
        {{"old", "--lf=0"}, false},
        {{"old", "--lf=no"}, false},
        {{"old", "--lf=off"}, false},
        {{"old", "--lf=-1"}, false},
        {{"old", "--lf=x", "--lf=1"}, true},
        {{"old", "--lf", "--lf=false"}, false},
        {{"old", "--lf=false", "--lf"}, true},
        {{"old", "--lf=12abc"}, true},
        {{"old", "--version=0", "--lf"}, true},
        {{"old", "--version=no", "--lf=no"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Parsed parsed = parse(c.args);
        ASSERT_TRUE(parsed.result.options) << parsed.err;
        EXPECT_EQ(parsed.result.options->lfLineEnds, c.lfLineEnds);
        // No row mentions --view, so it has to stay off whatever --lf was given.
        EXPECT_FALSE(parsed.result.options->view);
    }
    // With --view=1 the same combination of -o - and a.txt is refused, since there would be no
    // file to open. Being accepted here shows that the value 0 really switches the flag off before
    // the options are checked against each other.
    const Parsed viewOff = parse({"old", "--view=0", "-o", "-", "a.txt"});
    ASSERT_TRUE(viewOff.result.options) << viewOff.err;
    EXPECT_FALSE(viewOff.result.options->view);
}

TEST(ParseClock, AcceptsOnlyHoursMinutesSecondsHundredthsInRange) {
    const struct {
        const char* text;
        // nullopt marks a text that must be refused. Midnight is a real value, 0 in all four
        // fields, and so must stay distinct from a refusal.
        std::optional<ClockTime> time;
    } cases[] = {
        {"12:34:56.78", ClockTime{12, 34, 56, 78}},
        {"00:00:00.00", ClockTime{0, 0, 0, 0}},
        {"23:59:59.99", ClockTime{23, 59, 59, 99}},
        {"07:45:30.12", ClockTime{7, 45, 30, 12}},
        // The same fields in another order: hour and minute swapped, and seconds first.
        {"45:07:30.12", std::nullopt},
        {"30:45:07.12", std::nullopt},
        {"24:00:00.00", std::nullopt},
        {"12:60:00.00", std::nullopt},
        {"12:34:60.00", std::nullopt},
        {"12:34:56", std::nullopt},
        {"12:34:56.789", std::nullopt},
        {"1:02:03.04", std::nullopt},
        {"12-34-56.78", std::nullopt},
        {"12:34:56:78", std::nullopt},
        {"12:34:56.7x", std::nullopt},
        {"+1:34:56.78", std::nullopt},
        {" 1:34:56.78", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ClockTime> time = parseClock(c.text);
        // Once this holds, both optionals are filled or both are empty, so the single test of time
        // below also covers c.time.
        ASSERT_EQ(time.has_value(), c.time.has_value());
        // A refused text has no fields to compare, and reading them through an empty optional
        // would be undefined.
        if (!time) continue;
        // Compared field by field, so that a failure names the part of the time that is wrong.
        EXPECT_EQ(time->hour, c.time->hour);
        EXPECT_EQ(time->minute, c.time->minute);
        EXPECT_EQ(time->second, c.time->second);
        EXPECT_EQ(time->hundredths, c.time->hundredths);
    }
}

}  // namespace
}  // namespace verbalix::detail
