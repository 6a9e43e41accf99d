// SPDX-License-Identifier: MIT
// The real verbalix-cli for tests that hold the library against it, and a generated text
// that reaches the corners of the line reader (long lines, every line end, tabs, indents).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace verbalix::test {

using CliOutcome = ProgramOutcome;

// Runs verbalix-cli with args, standard input from stdinPath, standard output captured
// (or onto stdoutFd when that is not -1), in directory.
inline CliOutcome runCli(const std::vector<std::string>& args,
                         const std::filesystem::path& directory,
                         const std::string& stdinPath = "/dev/null", int stdoutFd = -1) {
    return runProgram(VERBALIX_CLI, args,
                      {.directory = directory, .stdinPath = stdinPath, .stdoutFd = stdoutFd});
}

// About 150 KB of prose from a fixed little generator: more than two 64 KiB buffers, with
// phrases both styles rewrite, paragraphs, indents, tabs, lines beyond 255 characters,
// CR, LF and CR LF line ends, and a Ctrl-Z with text after it at the very end.
inline std::string generatedText() {
    static const std::vector<std::string> words = {
        "It was", "you have", "I think", "the",    "bald",  "man",    "is",         "old",
        "and",    "fat",      "we",      "walked", "to",    "town.",  "Therefore,", "he said",
        "lost",   "money!",   "you are", "short",  "She",   "asked?", "the house",  "poor",
        "ugly",   "there is", "stupid",  "I",      "woman", "police", "killed",     "very",
        "rich",   "drunk",    "a",       "lie"};
    static const std::vector<std::string> ends = {"\r\n", "\n", "\r"};
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    std::string text;
    while (text.size() < 150000) {
        const std::uint32_t kind = next(20);
        if (kind == 0) {
            text += ends[next(3)];  // a blank line: a paragraph ends
            continue;
        }
        if (kind == 1) text += std::string(next(20), ' ');
        if (kind == 2) text += '\t';
        const std::uint32_t count = kind == 3 ? 60 + next(60) : 3 + next(12);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (i > 0) text += next(15) == 0 ? "\t" : " ";
            text += words[next(static_cast<std::uint32_t>(words.size()))];
        }
        text += ends[next(3)];
    }
    text +=
        "The end.\r\n\x1a"
        "after the end\r\n";
    return text;
}

}  // namespace verbalix::test
