// SPDX-License-Identifier: MIT
// The real verbalix-cli for tests that hold the library against it, and a generated text
// that reaches the corners of the line reader (long lines, every line end, tabs, indents).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace verbalix::testing {

struct CliOutcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs verbalix-cli with args, standard input from stdinPath, standard output into a
// file (or onto stdoutFd when that is not -1), in directory.
inline CliOutcome runCli(const std::vector<std::string>& args,
                         const std::filesystem::path& directory,
                         const std::string& stdinPath = "/dev/null", int stdoutFd = -1) {
    TempDir capture("cli-capture");
    const std::string outPath = (capture.path() / "out").string();
    const std::string errPath = (capture.path() / "err").string();
    const std::string workPath = directory.string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workPath.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, stdinPath.c_str(), O_RDONLY, 0);
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> all{VERBALIX_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    CliOutcome outcome;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VERBALIX_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return outcome;
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = readFile(outPath);
    outcome.err = readFile(errPath);
    return outcome;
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

}  // namespace verbalix::testing
