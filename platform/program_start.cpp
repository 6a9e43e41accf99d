// SPDX-License-Identifier: MIT
#include "platform/program_start.h"

#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "text/characters.h"

namespace verbalix::detail {
namespace {

// "C:\WINWORD\WINWORD.EXE" and the like name a place that has no counterpart here.
bool isDosPath(std::string_view name) {
    if (name.find('\\') != std::string_view::npos) return true;
    return name.size() >= 2 &&
           isCapitalLetter(upperCaseLetter(static_cast<unsigned char>(name[0]))) && name[1] == ':';
}

bool isProgramFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Finds the file that would run for name, as the shell would: the name itself when it
// holds a '/', else the first executable file of that name along PATH. None when found.
std::optional<StartResult> findProgram(const std::string& name, std::string& found) {
    if (name.empty()) return StartResult::fileNotFound;
    if (name.find('/') != std::string::npos) {
        if (isProgramFile(name)) {
            found = name;
            return std::nullopt;
        }
        struct stat info {};
        if (::stat(name.c_str(), &info) == 0) return StartResult::accessDenied;
        const std::string directory = name.substr(0, name.rfind('/') + 1);
        return isDirectory(directory) ? StartResult::fileNotFound : StartResult::pathNotFound;
    }
    const char* variable = std::getenv("PATH");
    const std::string_view path = variable != nullptr ? variable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = std::min(path.find(':', begin), path.size());
        // An empty entry stands for the current directory.
        const std::string_view directory = path.substr(begin, end - begin);
        std::string candidate(directory.empty() ? std::string_view(".") : directory);
        candidate += '/';
        candidate += name;
        if (isProgramFile(candidate)) {
            found = std::move(candidate);
            return std::nullopt;
        }
        if (end == path.size()) return StartResult::fileNotFound;
        begin = end + 1;
    }
}

StartResult resultOfSpawnError(int error) {
    switch (error) {
        case ENOENT:
            return StartResult::fileNotFound;
        case ENOTDIR:
            return StartResult::pathNotFound;
        case EACCES:
        case EPERM:
            return StartResult::accessDenied;
        case ENOMEM:
        case EAGAIN:
            return StartResult::outOfMemory;
        case ENOEXEC:
            return StartResult::invalidProgram;
        default:
            return StartResult::otherFailure;
    }
}

// The started program runs on its own; this thread only waits for its end so that it
// does not stay behind as a zombie. Nothing else in the program is touched.
void* reapChild(void* argument) {
    const auto child = static_cast<pid_t>(reinterpret_cast<std::intptr_t>(argument));
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
}

void reapInBackground(pid_t child) {
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0) return;
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    ::pthread_attr_setstacksize(&attributes, std::size_t{64} * 1024);
    pthread_t thread;
    ::pthread_create(&thread, &attributes, reapChild,
                     // The child's id travels as the thread's argument.
                     reinterpret_cast<void*>(  // NOLINT(performance-no-int-to-ptr)
                         static_cast<std::intptr_t>(child)));
    ::pthread_attr_destroy(&attributes);
}

}  // namespace

StartResult startProgram(const std::vector<std::string>& argv, int /*showCommand*/) {
    // The show command has no meaning without the old window system: a viewer opens its
    // windows as it likes.
    if (argv.empty()) return StartResult::otherFailure;
    if (isDosPath(argv[0])) return StartResult::pathNotFound;
    std::string program;
    if (const std::optional<StartResult> failure = findProgram(argv[0], program)) return *failure;

    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    // Its own session, so that the viewer outlives a terminal's Ctrl-C; signals as new.
    posix_spawnattr_t attributes;
    if (::posix_spawnattr_init(&attributes) != 0) return StartResult::outOfMemory;
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) {
        sigaddset(&defaults, signal);
    }
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes,
                               POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int error =
        ::posix_spawnp(&child, program.c_str(), nullptr, &attributes, arguments.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0) return resultOfSpawnError(error);
    reapInBackground(child);
    return StartResult::started;
}

}  // namespace verbalix::detail
