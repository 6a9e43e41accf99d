// SPDX-License-Identifier: MIT
// The command line read in-process: what each form of it asks for, and what it refuses.
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace verbalix {
namespace {

struct Parsed {
    ParsedCommandLine result;
    std::string err;
};

Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "verbalix-cli");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStderr();
    Parsed parsed{parseCommandLine(static_cast<int>(args.size()), argv.data()), {}};
    parsed.err = ::testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(ParseCommandLine, OptionsReachTheirFields) {
    const Parsed parsed = parse({"modern", "--seed", "4294967295", "--clock", "01:02:03.04", "--lf",
                                 "--view", "a.txt", "b.txt"});
    ASSERT_TRUE(parsed.result.options) << parsed.err;
    const CliOptions& options = *parsed.result.options;
    EXPECT_EQ(options.style, Style::modern);
    EXPECT_EQ(options.seed, 4294967295u);
    ASSERT_TRUE(options.clock);
    EXPECT_EQ(options.clock->hour, 1);
    EXPECT_EQ(options.clock->minute, 2);
    EXPECT_EQ(options.clock->second, 3);
    EXPECT_EQ(options.clock->hundredths, 4);
    EXPECT_TRUE(options.lfLineEnds);
    EXPECT_TRUE(options.view);
    EXPECT_EQ(options.files, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_FALSE(options.toStandardOutput());
}

TEST(ParseCommandLine, WhereTheTranslationGoes) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> files;
        std::string outputPath;
        bool filter;
        bool toStandardOutput;
    } cases[] = {
        {{"old"}, {}, "", true, true},
        {{"old", "-"}, {"-"}, "", true, true},
        {{"old", "in.txt"}, {"in.txt"}, "", false, false},
        {{"old", "-o", "out.txt", "in.txt"}, {"in.txt"}, "out.txt", false, false},
        {{"old", "--output=-", "in.txt"}, {"in.txt"}, "-", false, true},
        {{"old", "-o", "-", "-"}, {"-"}, "-", true, true},
        // After "--" a name that looks like an option is a file.
        {{"old", "--", "--seed="}, {"--seed="}, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Parsed parsed = parse(c.args);
        ASSERT_TRUE(parsed.result.options) << parsed.err;
        const CliOptions& options = *parsed.result.options;
        EXPECT_EQ(options.style, Style::oldFashioned);
        EXPECT_EQ(options.seed, 0u);
        EXPECT_FALSE(options.clock);
        EXPECT_EQ(options.files, c.files);
        EXPECT_EQ(options.outputPath, c.outputPath);
        EXPECT_EQ(options.filter(), c.filter);
        EXPECT_EQ(options.toStandardOutput(), c.toStandardOutput);
    }
}

TEST(ParseCommandLine, UsageErrorsEndTheProgramWithTheirMessage) {
    const struct {
        std::vector<std::string> args;
        std::string message;  // the first line on stderr, after "verbalix-cli: "
    } cases[] = {
        {{}, ""},
        {{"ancient", "a.txt"}, ""},
        {{"old", "--bogus"}, ""},
        {{"old", "--seed", "4294967296"}, ""},
        {{"old", "--seed", "-1"}, ""},
        {{"old", "--clock", "12:34:56"}, ""},
        // CLI11 alone would take the next argument as the empty option's value.
        {{"old", "--seed=", "a.txt"}, "--seed= needs a value after the ="},
        {{"old", "--output=", "a.txt"}, "--output= needs a value after the ="},
        {{"old", "-o", "", "a.txt"}, "-o needs a file name"},
        {{"old", "-o", "x"}, "-o needs exactly one FILE"},
        {{"old", "-o", "x", "a.txt", "b.txt"}, "-o needs exactly one FILE"},
        {{"old", "-o", "x", "-"},
         "-o names a file only for a named FILE; redirect the output "
         "of a filter instead"},
        {{"old", "a.txt", "-"}, "- (standard input) must be the only FILE"},
        {{"old", "--view"}, "--view needs a translation written to a file"},
        {{"old", "--view", "-o", "-", "a.txt"}, "--view needs a translation written to a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Parsed parsed = parse(c.args);
        EXPECT_FALSE(parsed.result.options);
        EXPECT_EQ(parsed.result.exitStatus, ExitStatus::usage);
        const std::string first = parsed.err.substr(0, parsed.err.find('\n'));
        EXPECT_TRUE(first.starts_with("verbalix-cli: ")) << parsed.err;
        if (!c.message.empty()) {
            EXPECT_EQ(first, "verbalix-cli: " + c.message);
        }
        EXPECT_TRUE(parsed.err.ends_with("Try 'verbalix-cli --help' for more information.\n"))
            << parsed.err;
    }
}

TEST(ParseClock, AcceptsOnlyHoursMinutesSecondsHundredthsInRange) {
    const struct {
        const char* text;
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
        ASSERT_EQ(time.has_value(), c.time.has_value());
        if (!time) continue;
        EXPECT_EQ(time->hour, c.time->hour);
        EXPECT_EQ(time->minute, c.time->minute);
        EXPECT_EQ(time->second, c.time->second);
        EXPECT_EQ(time->hundredths, c.time->hundredths);
    }
}

}  // namespace
}  // namespace verbalix
