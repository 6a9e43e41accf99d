// SPDX-License-Identifier: MIT
// Runs a real program for tests of the binaries: its working directory, standard input
// from a file, standard output captured, sent to a file or a descriptor, or closed, and
// standard error captured; the exit status as a shell shows it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace verbalix::test {

struct ProgramOutcome {
    int exitCode = -1;  // 128 + signal number when killed by a signal; -1: not started
    std::string out;    // empty unless standard output was captured
    std::string err;
};

struct ProgramSetup {
    std::filesystem::path directory;  // the working directory; empty: the test's own
    std::string stdinPath = "/dev/null";
    int stdinFd = -1;        // not -1: standard input from this descriptor instead
    std::string stdoutPath;  // not empty: standard output into this file, not captured
    int stdoutFd = -1;       // not -1: standard output onto this descriptor
    bool stdoutClosed = false;
    std::vector<std::string> environment;  // empty: the test's own
};

inline ProgramOutcome runProgram(const std::string& program, const std::vector<std::string>& args,
                                 const ProgramSetup& setup = {}) {
    TempDir capture("program-run");
    const std::string outPath = (capture.path() / "out").string();
    const std::string errPath = (capture.path() / "err").string();
    const std::string workPath = setup.directory.string();
    const bool captured = setup.stdoutPath.empty() && setup.stdoutFd < 0 && !setup.stdoutClosed;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workPath.empty()) posix_spawn_file_actions_addchdir_np(&actions, workPath.c_str());
    if (setup.stdinFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, setup.stdinFd, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, setup.stdinPath.c_str(), O_RDONLY, 0);
    }
    if (setup.stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, setup.stdoutFd, 1);
    } else if (setup.stdoutClosed) {
        posix_spawn_file_actions_addclose(&actions, 1);
    } else {
        const std::string& target = captured ? outPath : setup.stdoutPath;
        posix_spawn_file_actions_addopen(&actions, 1, target.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);

    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = setup.environment;
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    ProgramOutcome outcome;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(),
                                    environment.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return outcome;
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (captured) outcome.out = readFile(outPath);
    outcome.err = readFile(errPath);
    return outcome;
}

}  // namespace verbalix::test
