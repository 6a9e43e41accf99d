// SPDX-License-Identifier: MIT
#include "cli/cli_run.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/color.h"
#include "cli/colored_output.h"
#include "platform/self_path.h"

namespace verbalix::detail {
namespace {

// The plug-in's file, at the same place relative to this program in the build tree as
// installed; empty when the program's own path cannot be read. Never a path from the
// environment or the working directory.
std::string coloredOutputPlugin() {
    std::string path = ownExecutablePath();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    path.erase(slash + 1);
    return path.append(VERBALIX_CLI_PLUGIN_DIR "/" VERBALIX_COLORED_OUTPUT_PLUGIN);
}

// Only a run that colours loads the plug-in, and so the change finder. A broken
// installation ends the run before anything is read or written.
ExitStatus runColored(const CliOptions& options) {
    const std::string file = coloredOutputPlugin();
    void* plugin = file.empty() ? nullptr : ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* translate = plugin == nullptr ? nullptr
                                        : reinterpret_cast<VerbalixColoredTranslation*>(
                                              ::dlsym(plugin, VERBALIX_COLORED_OUTPUT_ENTRY));
    if (translate == nullptr) {
        std::string message = "verbalix-cli: cannot colour the output: ";
        const char* reason = file.empty() ? "own path unknown" : ::dlerror();
        message.append(reason != nullptr ? reason : "no entry").push_back('\n');
        std::fwrite(message.data(), 1, message.size(), stderr);
        return ExitStatus::failure;
    }
    Status status;
    translate(options, status);
    if (status) return ExitStatus::success;
    reportFailure(status.error().path, status.error());
    return ExitStatus::failure;
}

bool colorsStandardOutput(ColorWhen when) {
    return colorsOutput(
        when, {isatty(kStandardOutput) == 1, std::getenv("NO_COLOR"), std::getenv("TERM")});
}

}  // namespace

void reportFailure(std::string_view path, const Error& error) {
    std::string message = "verbalix-cli: ";
    message.append(path).append(": ").append(error.message()).push_back('\n');
    std::fwrite(message.data(), 1, message.size(), stderr);
}

ExitStatus runFileJobs(const CliOptions& options, Session& session) {
    const Options translation = options.translationOptions();
    bool failed = false;
    int stdoutError = 0;
    for (const std::string& file : options.files) {
        const Result<std::string> written =
            session.translateFile(options.style, file, options.outputPath, translation);
        if (!written) {
            // A job's message names its file, even the empty name.
            reportFailure(written.error().path, written.error());
            failed = true;
            continue;
        }
        // The completion question: the path is the answer to it.
        std::fwrite(written->data(), 1, written->size(), stdout);
        std::fputc('\n', stdout);
        if (std::fflush(stdout) != 0 && stdoutError == 0) stdoutError = errno;
        if (options.view) {
            const Status viewed = openInViewer(*written);
            if (!viewed) {
                reportFailure(viewed.error().path, viewed.error());
                failed = true;
            }
        }
    }
    if (stdoutError == 0 && std::fflush(stdout) != 0) stdoutError = errno;
    if (stdoutError != 0) {
        reportFailure(kStandardName,
                      Error{ErrorCode::ioError, {}, stdoutError, std::strerror(stdoutError)});
        return ExitStatus::failure;
    }
    return failed ? ExitStatus::failure : ExitStatus::success;
}

ExitStatus runToStandardOutput(const CliOptions& options, Session& session) {
    const Options translation = options.translationOptions();
    const Descriptor input(kStandardInput);
    const Descriptor output(kStandardOutput);
    const Status status =
        options.filter()
            ? session.translate(options.style, input, output, translation)
            : session.translateFile(options.style, options.files[0], output, translation);
    if (status) return ExitStatus::success;
    reportFailure(status.error().path, status.error());
    return ExitStatus::failure;
}

ExitStatus runCli(const CliOptions& options) {
    if (options.toStandardOutput() && colorsStandardOutput(options.color)) {
        return runColored(options);
    }
    Session session(options.seed);
    if (options.toStandardOutput()) return runToStandardOutput(options, session);
    return runFileJobs(options, session);
}

}  // namespace verbalix::detail
