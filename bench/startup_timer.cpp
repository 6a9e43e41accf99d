// SPDX-License-Identifier: MIT
// startup_timer ROUNDS INPUT -- COMMAND [ARG...] [-- COMMAND [ARG...]]...
//
// Start-up time of short runs: each round starts every COMMAND once, one after another,
// with posix_spawn (no shell in between), stdin from INPUT and stdout to /dev/null, and
// waits for it. Alternating the commands spreads the machine's load over all of them
// alike. Prints one line per command:
//
//   MEDIAN_US ABOVE_FIRST_US CPU_US COMMAND
//
// the median wall time of a run in microseconds, the median over the rounds of the
// difference against the first command of the same round (0 for the first command), and
// the median processor time (user and system, from wait4) of a run: on a loaded machine
// this one leaves out the time spent waiting for a processor.
// A command that cannot be started, or ends with a status other than 0, stops the
// measure (exit 1): a failing run would be timed as a fast one.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

int usage() {
    std::fputs("usage: startup_timer ROUNDS INPUT -- COMMAND [ARG...] [-- COMMAND [ARG...]]...\n",
               stderr);
    return 2;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Times {
    double wall = -1;  // negative: the run failed
    double processor = 0;
};

double microseconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1e6 + static_cast<double>(time.tv_usec);
}

// Runs command once; wall is negative when it could not be started or did not end with
// status 0.
Times timedRun(char* const* command, const posix_spawn_file_actions_t& actions) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, command[0], &actions, nullptr, command, environ);
    if (error != 0) {
        std::fprintf(stderr, "startup_timer: %s: %s\n", command[0], std::strerror(error));
        return {};
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) return {};
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_timer: %s did not end with status 0\n", command[0]);
        return {};
    }
    return {std::chrono::duration<double, std::micro>(end - start).count(),
            microseconds(usage.ru_utime) + microseconds(usage.ru_stime)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::string_view(argv[3]) != "--") return usage();
    int rounds = 0;
    const std::string_view roundsText = argv[1];
    const auto [end, error] =
        std::from_chars(roundsText.data(), roundsText.data() + roundsText.size(), rounds);
    if (error != std::errc() || end != roundsText.data() + roundsText.size() || rounds < 1) {
        return usage();
    }
    // Each "--" ends the command before it: argv is cut there, as execv wants it.
    std::vector<char**> commands;
    for (int i = 3; i < argc; ++i) {
        if (std::string_view(argv[i]) != "--") continue;
        argv[i] = nullptr;
        if (i + 1 == argc || std::string_view(argv[i + 1]) == "--") return usage();
        commands.push_back(argv + i + 1);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, argv[2], O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The input opened once here shows a missing file before any run is timed.
    const int probe = open(argv[2], O_RDONLY);
    if (probe < 0) {
        std::fprintf(stderr, "startup_timer: %s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    close(probe);

    std::vector<std::vector<double>> times(commands.size());
    std::vector<std::vector<double>> aboveFirst(commands.size());
    std::vector<std::vector<double>> processor(commands.size());
    for (int round = 0; round < rounds; ++round) {
        double first = 0;
        for (std::size_t c = 0; c < commands.size(); ++c) {
            const Times run = timedRun(commands[c], actions);
            if (run.wall < 0) return 1;
            if (c == 0) first = run.wall;
            times[c].push_back(run.wall);
            aboveFirst[c].push_back(run.wall - first);
            processor[c].push_back(run.processor);
        }
    }
    posix_spawn_file_actions_destroy(&actions);

    for (std::size_t c = 0; c < commands.size(); ++c) {
        std::printf("%.1f %.1f %.1f", median(times[c]), median(aboveFirst[c]),
                    median(processor[c]));
        for (char** arg = commands[c]; *arg != nullptr; ++arg) std::printf(" %s", *arg);
        std::printf("\n");
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
