// SPDX-License-Identifier: MIT
#include "cli/cli_options.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

// CLI11 includes <iostream>, which with libstdc++ before GCC 13 puts into this file an
// object that builds the eight standard stream objects when the program starts and
// flushes them at its end: 40 000 instructions and some pages for every run, about 0.1 ms
// here. Nothing here uses those objects (help, version and errors go through string
// streams and stdio below), so their include guard is set and they are declared as
// <iostream> declares them, for CLI11's default arguments. Where the guard has another
// name, <iostream> is included as usual and nothing changes.
#if defined(__GLIBCXX__) && !defined(_GLIBCXX_IOSTREAM)
#include <istream>
#include <ostream>
#define _GLIBCXX_IOSTREAM 1
namespace std {
extern istream cin;
extern ostream cout;
extern ostream cerr;
extern ostream clog;
}  // namespace std
#endif
#include <CLI/CLI.hpp>

#include "verbalix/version.h"

namespace verbalix {
namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The two-digit number at text[at], or -1.
int twoDigits(std::string_view text, std::size_t at) {
    const char high = text[at];
    const char low = text[at + 1];
    if (!isDigit(high) || !isDigit(low)) return -1;
    return (high - '0') * 10 + (low - '0');
}

void writeTo(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Writes what --help or --version printed to standard output; whether it got there, and
// says why not. errno is cleared first, so that it holds the reason of a write that failed.
bool printedToStandardOutput(std::string_view text) {
    errno = 0;
    writeTo(stdout, text);
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (!failed) return true;
    writeTo(stderr, std::string("verbalix-cli: write error: ") +
                        std::strerror(errno != 0 ? errno : EIO) + "\n");
    return false;
}

ExitStatus usageError(const std::string& message) {
    writeTo(stderr,
            "verbalix-cli: " + message + "\nTry 'verbalix-cli --help' for more information.\n");
    return ExitStatus::usage;
}

// The first "--NAME=" with nothing after the "=" for an option of app that takes a value,
// or empty. CLI11 would take the next argument as the value instead, or the default of a
// flag.
std::string emptyValueAfterEquals(const CLI::App& app, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (!arg.starts_with("--") || !arg.ends_with("=")) continue;
        const std::string name(arg.substr(0, arg.size() - 1));
        const CLI::Option* option = app.get_option_no_throw(name);
        // An option with a value, or a flag that takes one after the "=" (--color).
        if (option != nullptr &&
            (option->get_items_expected_max() > 0 || !option->get_fnames().empty())) {
            return name;
        }
    }
    return {};
}

// --color as the platform's tools show it, not as the parser spells its default value.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_option_name(const CLI::Option* option, bool positional) const override {
        if (!positional && option->get_name() == "--color") return "--color[=WHEN]";
        return CLI::Formatter::make_option_name(option, positional);
    }
};

}  // namespace

std::optional<ClockTime> parseClock(std::string_view text) {
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') {
        return std::nullopt;
    }
    const ClockTime time{twoDigits(text, 0), twoDigits(text, 3), twoDigits(text, 6),
                         twoDigits(text, 9)};
    if (time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 || time.second < 0 ||
        time.second > 59 || time.hundredths < 0) {
        return std::nullopt;
    }
    return time;
}

std::optional<std::uint32_t> parseSeed(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    for (char c : text) {
        if (!isDigit(c)) return std::nullopt;
    }
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

ParsedCommandLine parseCommandLine(int argc, char** argv) {
    CLI::App app{
        "Translates plain text files into old-fashioned or modern English, as the "
        "convert buttons of the desktop program do.",
        "verbalix-cli"};
    app.footer(
        "Each FILE is translated into OLDSTYLE.TMP (old) or MODERN.TMP (modern) beside it, "
        "and that path is printed. Without FILE, or with -, standard input is translated "
        "to standard output.\n"
        "Exit status: 0 when every translation succeeded, 1 when one failed, 2 for a usage "
        "error.");
    app.formatter(std::make_shared<HelpFormatter>());
    app.set_version_flag("--version", "verbalix-cli " + std::string(kVersion),
                         "Print the version and exit");

    std::string styleName;
    std::string seedText;
    std::string clockText;
    CliOptions options;
    app.add_option("STYLE", styleName, "old (old-fashioned) or modern")
        ->required()
        ->check(CLI::IsMember({"old", "modern"}));
    app.add_option("FILE", options.files, "Input files, translated one after another");
    app.add_option("--seed", seedText, "Random state at program start, 0..4294967295 (default 0)")
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& text) {
                return parseSeed(text) ? std::string() : "not a number from 0 to 4294967295";
            },
            ""));
    app.add_option("--clock", clockText,
                   "Time of day from which every modern translation seeds its random "
                   "state (default: the real local time)")
        ->type_name("HH:MM:SS.CC")
        ->check(CLI::Validator(
            [](std::string& text) {
                return parseClock(text) ? std::string() : "not a time of day HH:MM:SS.CC";
            },
            ""));
    app.add_flag("--lf", options.lfLineEnds, "End output lines with LF instead of CR LF");
    app.add_flag("--view", options.view,
                 "Open each translation in the first viewer program that can be started");
    // A flag, so that only --color=WHEN gives it a value, as the platform's tools take it:
    // in `--color always` the word is a FILE.
    std::string colorText;
    app.add_flag("--color{auto}", colorText,
                 "Colour what the translation changed when it goes to standard output: "
                 "WHEN is auto (the default: only onto a terminal, and not with NO_COLOR set "
                 "or TERM=dumb), always or never")
        ->check(CLI::Validator(
            [](std::string& text) {
                return parseColorWhen(text) ? std::string() : "not auto, always or never";
            },
            ""));
    CLI::Option* output =
        app.add_option("-o,--output", options.outputPath,
                       "Write the translation of the one FILE to OUT (- for standard output)")
            ->type_name("OUT");

    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return std::string("verbalix-cli: ") + error.what() +
               "\nTry 'verbalix-cli --help' for more information.\n";
    });

    if (const std::string name = emptyValueAfterEquals(app, argc, argv); !name.empty()) {
        return {std::nullopt, usageError(name + "= needs a value after the =")};
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        std::ostringstream out;
        std::ostringstream err;
        if (app.exit(error, out, err) != 0) {
            writeTo(stderr, err.str());
            return {std::nullopt, ExitStatus::usage};
        }
        return {std::nullopt,
                printedToStandardOutput(out.str()) ? ExitStatus::success : ExitStatus::failure};
    }

    options.style = styleName == "modern" ? Style::modern : Style::oldFashioned;
    if (!seedText.empty()) options.seed = *parseSeed(seedText);
    if (!clockText.empty()) options.clock = parseClock(clockText);
    if (!colorText.empty()) options.color = *parseColorWhen(colorText);

    const bool stdinAmongOthers =
        options.files.size() > 1 &&
        std::find(options.files.begin(), options.files.end(), "-") != options.files.end();
    if (stdinAmongOthers) {
        return {std::nullopt, usageError("- (standard input) must be the only FILE")};
    }
    if (output->count() > 0) {
        if (options.outputPath.empty()) {
            return {std::nullopt, usageError("-o needs a file name")};
        }
        if (options.files.size() != 1) {
            return {std::nullopt, usageError("-o needs exactly one FILE")};
        }
        if (options.filter() && options.outputPath != "-") {
            return {std::nullopt, usageError("-o names a file only for a named FILE; redirect the "
                                             "output of a filter instead")};
        }
    }
    if (options.view && options.toStandardOutput()) {
        return {std::nullopt, usageError("--view needs a translation written to a file")};
    }
    return {std::move(options), ExitStatus::success};
}

}  // namespace verbalix
