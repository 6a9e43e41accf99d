// SPDX-License-Identifier: MIT
#include "cli/cli_options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "verbalix/version.h"

namespace verbalix::detail {
namespace {

// The command line is read with the C library's getopt_long, as this platform's tools
// read theirs: no iostreams, no locale, nothing built before main. What it accepts and
// every text it prints are those of the parser this tool used before, so that scripts
// and users see no change; the comments below name where that parser's rules differ
// from getopt_long's.

constexpr std::string_view kHelp =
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

// getopt_long's codes of the options without a short name.
enum LongOnly : int { versionCode = 256, seedCode, clockCode, lfCode, viewCode, colorCode };

// The options that take a value, as the messages name them.
struct ValueOption {
    int code;
    std::string_view name;
    std::string_view valueName;
};
constexpr std::array<ValueOption, 3> kValueOptions{{
    {seedCode, "--seed", "N"},
    {clockCode, "--clock", "HH:MM:SS.CC"},
    {'o', "--output", "OUT"},
}};

// Flags take an optional "=VALUE", yes or no; help ignores it.
constexpr std::array<option, 9> kLongOptions{{
    {"help", optional_argument, nullptr, 'h'},
    {"version", optional_argument, nullptr, versionCode},
    {"seed", required_argument, nullptr, seedCode},
    {"clock", required_argument, nullptr, clockCode},
    {"lf", optional_argument, nullptr, lfCode},
    {"view", optional_argument, nullptr, viewCode},
    // Only --color=WHEN gives it a value, as the platform's tools take it: in
    // `--color always` the word is a FILE.
    {"color", optional_argument, nullptr, colorCode},
    {"output", required_argument, nullptr, 'o'},
    {nullptr, 0, nullptr, 0},
}};
// Leading "-": every other argument comes back in its place as code 1, so the style is
// the first of them wherever the options stand. ":": a missing value is told apart.
constexpr const char* kShortOptions = "-:ho:";

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The first character of an option's name: after "-" or "--", anything else makes the
// argument a FILE ("---x", "-!", "- x"), and so does a digit after "-" ("-5").
constexpr bool startsAName(char c) { return c != '-' && c != '!' && c != ' ' && c != '\n'; }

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
ExitStatus printToStandardOutput(std::string_view text) {
    errno = 0;
    writeTo(stdout, text);
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (!failed) return ExitStatus::success;
    writeTo(stderr, std::string("verbalix-cli: write error: ") +
                        std::strerror(errno != 0 ? errno : EIO) + "\n");
    return ExitStatus::failure;
}

ExitStatus usageError(std::string_view message) {
    std::string text = "verbalix-cli: ";
    text += message;
    text += "\nTry 'verbalix-cli --help' for more information.\n";
    writeTo(stderr, text);
    return ExitStatus::usage;
}

// The value of a flag given as --lf=VALUE: the words and numbers of yes and no.
std::optional<bool> flagValue(std::string_view text) {
    if (text.empty() || text == "true") return true;
    if (text == "false") return false;
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    if (lower.size() == 1) {
        const char c = lower[0];
        if (c >= '1' && c <= '9') return true;
        if (c == '0' || c == 'f' || c == 'n' || c == '-') return false;
        if (c == 't' || c == 'y' || c == '+') return true;
        return std::nullopt;
    }
    if (lower == "true" || lower == "on" || lower == "yes" || lower == "enable") return true;
    if (lower == "false" || lower == "off" || lower == "no" || lower == "disable") return false;
    // Any other number: above zero is yes. strtoll reads it as the earlier parser did
    // (blanks before, and anything after the digits, are allowed).
    char* end = nullptr;
    const long long number = std::strtoll(lower.c_str(), &end, 10);
    if (end == lower.c_str()) return std::nullopt;
    return number > 0;
}

// The first "--NAME=" with nothing after the "=" for an option that takes a value, or for
// --color, or empty: getopt_long would take the empty text as the value, and the earlier
// parser the next argument or the flag's default, so it is refused before either can.
std::string_view emptyValueAfterEquals(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (!arg.starts_with("--") || !arg.ends_with("=")) continue;
        const std::string_view name = arg.substr(0, arg.size() - 1);
        if (name == "--color") return name;
        for (const ValueOption& option : kValueOptions) {
            if (option.name == name) return option.name;
        }
    }
    return {};
}

const ValueOption& valueOption(int code) {
    return *std::find_if(kValueOptions.begin(), kValueOptions.end(),
                         [code](const ValueOption& option) { return option.code == code; });
}

// What the arguments said, before any of it is judged.
struct Arguments {
    std::vector<std::string_view> positionals;  // the style, then the files
    std::vector<std::string_view> seeds, clocks, outputs;
    std::vector<std::string_view> versions, lfs, views;  // "" where the flag came bare
    std::vector<std::string_view> colors;                // "auto" where it came bare
    bool help = false;                                   // whatever value it came with
    std::vector<std::string_view> unknown;  // in the order given, and the "--" that ended them
    const ValueOption* missingValue = nullptr;
};

// Arguments that getopt_long reads differently go to it in another form:
// - one that starts with "-" but no name ("-5", "---x") is a FILE, so it goes as a
//   placeholder that is no option;
// - "-x..." with an unknown letter is one unknown argument as a whole (getopt_long would
//   read its later letters as options of their own), so it goes as a placeholder too,
//   or as "-h" where help came before the unknown letter.
enum class Kind { asGiven, file, unknown, helpThenUnknown };

Kind kindOf(std::string_view arg) {
    if (arg.size() < 2 || arg[0] != '-' || arg == "--") return Kind::asGiven;
    if (arg[1] == '-') return startsAName(arg[2]) ? Kind::asGiven : Kind::file;
    if (!startsAName(arg[1]) || isDigit(arg[1])) return Kind::file;
    for (std::size_t at = 1; at < arg.size(); ++at) {
        if (arg[at] == 'h') continue;
        if (arg[at] == 'o') return Kind::asGiven;  // the rest is its value
        return at == 1 ? Kind::unknown : Kind::helpThenUnknown;
    }
    return Kind::asGiven;
}

char* givenForm(Kind kind, char* arg) {
    // getopt_long writes to no argument; the array of them is only read in this mode.
    static constexpr const char* kPlaceholder = "x";
    static constexpr const char* kHelpOnly = "-h";
    switch (kind) {
        case Kind::asGiven:
            return arg;
        case Kind::helpThenUnknown:
            return const_cast<char*>(kHelpOnly);
        case Kind::file:
        case Kind::unknown:
            break;
    }
    return const_cast<char*>(kPlaceholder);
}

// Whether argument `arg` names the long option `name` in full: getopt_long also takes any
// unambiguous start of a name, which this tool never did.
bool namesInFull(std::string_view arg, std::string_view name) {
    if (!arg.starts_with("--") || arg.substr(2, name.size()) != name) return false;
    const std::string_view after = arg.substr(2 + name.size());
    return after.empty() || after[0] == '=';
}

Arguments readArguments(int argc, char** argv) {
    Arguments read;
    std::vector<char*> given(argv, argv + argc);
    std::vector<Kind> kinds(given.size(), Kind::asGiven);
    for (std::size_t i = 1; i < given.size(); ++i) {
        kinds[i] = kindOf(given[i]);
        given[i] = givenForm(kinds[i], given[i]);
    }
    // The original text of a value, also where a placeholder stood.
    const auto original = [&](int at, const char* value) -> std::string_view {
        if (value == nullptr) return {};
        const auto next = static_cast<std::size_t>(at) + 1;
        if (next < given.size() && value == given[next]) return argv[next];
        return value;
    };

    opterr = 0;
    optind = 0;  // glibc: start over, also on a later call
    for (;;) {
        const int at = std::max(optind, 1);
        const int code =
            getopt_long(argc, given.data(), kShortOptions, kLongOptions.data(), nullptr);
        if (code == -1) {
            // A "--" that ended the options is listed with unknown arguments, never alone.
            if (at < argc && optind == at + 1 && std::string_view(argv[at]) == "--") {
                read.unknown.push_back("--");
            }
            break;
        }
        const std::string_view arg = argv[at];
        const bool longForm = arg.starts_with("--");
        if (longForm && code != '?' && code != 1) {
            // An abbreviated name is an unknown argument; a value that getopt_long took
            // from the next argument for it is read again as an argument of its own.
            const auto named = std::find_if(
                kLongOptions.begin(), kLongOptions.end() - 1,
                [&](const option& o) { return o.val == (code == ':' ? optopt : code); });
            if (!namesInFull(arg, named->name)) {
                read.unknown.push_back(arg);
                optind = at + 1;
                continue;
            }
        }
        std::string_view value = original(at, optarg);
        if (longForm && arg.ends_with("=") &&
            (code == seedCode || code == clockCode || code == 'o')) {
            // "--seed=" takes the next argument as its value. Only reached after a "--" that
            // was a value itself: the check before refuses an empty value everywhere else.
            if (optind >= argc) {
                read.missingValue = &valueOption(code);
                return read;
            }
            value = argv[optind++];
        }
        switch (code) {
            case 1:
                if (kinds[static_cast<std::size_t>(at)] == Kind::unknown) {
                    read.unknown.push_back(arg);
                } else {
                    read.positionals.push_back(arg);
                }
                break;
            case 'h':
                read.help = true;
                break;
            case versionCode:
                read.versions.push_back(value);
                break;
            case seedCode:
                read.seeds.push_back(value);
                break;
            case clockCode:
                read.clocks.push_back(value);
                break;
            case 'o':
                read.outputs.push_back(value);
                break;
            case lfCode:
                read.lfs.push_back(value);
                break;
            case viewCode:
                read.views.push_back(value);
                break;
            case colorCode:
                read.colors.push_back(optarg == nullptr ? std::string_view("auto") : value);
                break;
            case ':':
                read.missingValue = &valueOption(optopt);
                return read;
            default:  // '?': an unknown long option, or the start of two names
                read.unknown.push_back(arg);
                break;
        }
    }
    for (int i = optind; i < argc; ++i) read.positionals.push_back(argv[i]);
    return read;
}

// Each value given for one option is checked.
template <class Parse>
std::optional<std::string> checkEach(std::string_view name, std::string_view complaint,
                                     const std::vector<std::string_view>& values, Parse parse) {
    for (std::string_view value : values) {
        if (!parse(value)) return std::string(name) + ": " + std::string(complaint);
    }
    return std::nullopt;
}

// The values given for one option are each checked, then their number.
template <class Parse>
std::optional<std::string> checkValues(std::string_view name, std::string_view complaint,
                                       const std::vector<std::string_view>& values, Parse parse) {
    if (auto wrong = checkEach(name, complaint, values, parse)) return wrong;
    if (values.size() > 1) {
        return std::string(name) + ": At Most 1 required but received " +
               std::to_string(values.size());
    }
    return std::nullopt;
}

// The last value given for a flag counts; when it is no yes or no, all of them are told.
std::optional<std::string> checkFlag(std::string_view name,
                                     const std::vector<std::string_view>& values, bool& flag) {
    if (values.empty()) return std::nullopt;
    if (const std::optional<bool> on = flagValue(values.back())) {
        flag = *on;
        return std::nullopt;
    }
    std::string text = "Could not convert: " + std::string(name) + " =";
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += i == 0 ? ' ' : ',';
        text += values[i].empty() ? "true" : values[i];
    }
    return text;
}

std::string unknownArguments(const std::vector<std::string_view>& unknown) {
    // Listed from the last to the first, as this tool always listed them.
    std::string text = unknown.size() == 1 ? "The following argument was not expected:"
                                           : "The following arguments were not expected:";
    for (auto arg = unknown.rbegin(); arg != unknown.rend(); ++arg) {
        text += ' ';
        text += *arg;
    }
    return text;
}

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
    if (const std::string_view name = emptyValueAfterEquals(argc, argv); !name.empty()) {
        return {std::nullopt, usageError(std::string(name) + "= needs a value after the =")};
    }
    const Arguments read = readArguments(argc, argv);
    // When several things are wrong, the first of these is told.
    if (read.missingValue != nullptr) {
        return {std::nullopt, usageError(std::string(read.missingValue->name) + ": 1 required " +
                                         std::string(read.missingValue->valueName) + " missing")};
    }
    bool version = false;
    if (const std::optional<std::string> wrong = checkFlag("--version", read.versions, version)) {
        return {std::nullopt, usageError(*wrong)};
    }
    if (version) {
        return {std::nullopt,
                printToStandardOutput("verbalix-cli " + std::string(kVersion) + "\n")};
    }
    const bool styleGiven = !read.positionals.empty();
    const std::string_view style = styleGiven ? read.positionals[0] : std::string_view();
    if (styleGiven && style != "old" && style != "modern") {
        return {std::nullopt, usageError("STYLE: " + std::string(style) + " not in {old,modern}")};
    }
    CliOptions options;
    const auto seed = [](std::string_view text) { return parseSeed(text).has_value(); };
    const auto clock = [](std::string_view text) { return parseClock(text).has_value(); };
    const auto any = [](std::string_view) { return true; };
    std::optional<std::string> wrong =
        checkValues("--seed", "not a number from 0 to 4294967295", read.seeds, seed);
    if (!wrong) wrong = checkValues("--clock", "not a time of day HH:MM:SS.CC", read.clocks, clock);
    if (!wrong) wrong = checkFlag("--lf", read.lfs, options.lfLineEnds);
    if (!wrong) wrong = checkFlag("--view", read.views, options.view);
    const auto color = [](std::string_view text) { return parseColorWhen(text).has_value(); };
    if (!wrong) wrong = checkEach("--color", "not auto, always or never", read.colors, color);
    if (!wrong) wrong = checkValues("--output", "", read.outputs, any);
    if (wrong) return {std::nullopt, usageError(*wrong)};
    if (read.help) return {std::nullopt, printToStandardOutput(kHelp)};
    if (!styleGiven) return {std::nullopt, usageError("STYLE is required")};
    if (!read.unknown.empty() && read.unknown[0] != "--") {
        return {std::nullopt, usageError(unknownArguments(read.unknown))};
    }

    options.style = style == "modern" ? Style::modern : Style::oldFashioned;
    if (!read.seeds.empty()) options.seed = *parseSeed(read.seeds[0]);
    if (!read.clocks.empty()) options.clock = parseClock(read.clocks[0]);
    if (!read.colors.empty()) options.color = *parseColorWhen(read.colors.back());
    if (!read.outputs.empty()) options.outputPath = read.outputs[0];
    options.files.assign(read.positionals.begin() + 1, read.positionals.end());

    const bool stdinAmongOthers =
        options.files.size() > 1 &&
        std::find(options.files.begin(), options.files.end(), kStandardName) != options.files.end();
    if (stdinAmongOthers) {
        return {std::nullopt, usageError("- (standard input) must be the only FILE")};
    }
    if (!read.outputs.empty()) {
        if (options.outputPath.empty()) {
            return {std::nullopt, usageError("-o needs a file name")};
        }
        if (options.files.size() != 1) {
            return {std::nullopt, usageError("-o needs exactly one FILE")};
        }
        if (options.filter() && options.outputPath != kStandardName) {
            return {std::nullopt, usageError("-o names a file only for a named FILE; redirect the "
                                             "output of a filter instead")};
        }
    }
    if (options.view && options.toStandardOutput()) {
        return {std::nullopt, usageError("--view needs a translation written to a file")};
    }
    return {std::move(options), ExitStatus::success};
}

}  // namespace verbalix::detail
