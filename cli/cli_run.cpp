// SPDX-License-Identifier: MIT
#include "cli/cli_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace verbalix {
namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr std::string_view kStandardName = "-";

Options translationOptions(const CliOptions& options) {
    return {options.lfLineEnds ? LineEnd::lf : LineEnd::crLf, options.clock};
}

}  // namespace

void reportFailure(std::string_view path, const Error& error) {
    std::string message = "verbalix-cli: ";
    message.append(path).append(": ").append(error.message()).push_back('\n');
    std::fwrite(message.data(), 1, message.size(), stderr);
}

ExitStatus runFileJobs(const CliOptions& options, Session& session) {
    const Options translation = translationOptions(options);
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
    const Options translation = translationOptions(options);
    const Descriptor output(kStandardOutput);
    const Status status =
        options.filter()
            ? session.translate(options.style, Descriptor(kStandardInput), output, translation)
            : session.translateFile(options.style, options.files[0], output, translation);
    if (status) return ExitStatus::success;
    reportFailure(status.error().path, status.error());
    return ExitStatus::failure;
}

ExitStatus runCli(const CliOptions& options) {
    Session session(options.seed);
    if (options.toStandardOutput()) return runToStandardOutput(options, session);
    return runFileJobs(options, session);
}

}  // namespace verbalix
