// SPDX-License-Identifier: MIT
#include "cli/cli_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "cli/color.h"

namespace verbalix::detail {
namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr std::string_view kStandardName = "-";

Options translationOptions(const CliOptions& options) {
    return {options.lfLineEnds ? LineEnd::lf : LineEnd::crLf, options.clock};
}

// All of text onto a descriptor: 0, or the errno of the write that failed.
int writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t wrote = ::write(fd, text.data(), text.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return wrote < 0 ? errno : EIO;
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return 0;
}

// Standard output with the changes in colour, each block as the translation settles it.
class ColoredOutput {
public:
    ChangeSink sink() {
        return [this](std::string_view output, std::span<const Change> changes) {
            colored_.clear();
            appendColored(output, written_, changes, colored_);
            written_ += output.size();
            return writeAll(kStandardOutput, colored_);
        };
    }

private:
    std::string colored_;
    std::size_t written_ = 0;  // bytes of the translation so far, without the colours
};

// The coloured translation is written to standard output here, not by the library, so
// the library's refusal of an output that is the input file (`< a.txt >> a.txt`, which
// would read its own output back) is made here for it, with the library's words.
std::optional<Error> inputAsStandardOutput(const CliOptions& options) {
    struct stat output {};
    struct stat input {};
    if (::fstat(kStandardOutput, &output) != 0 || !S_ISREG(output.st_mode)) return std::nullopt;
    const bool looked = options.filter() ? ::fstat(kStandardInput, &input) == 0
                                         : ::stat(options.files[0].c_str(), &input) == 0;
    if (!looked || input.st_dev != output.st_dev || input.st_ino != output.st_ino) {
        return std::nullopt;
    }
    return Error{ErrorCode::cannotOpenOutput,
                 options.filter() ? std::string(kStandardName) : options.files[0], 0,
                 "input file is output file"};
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
    const Descriptor input(kStandardInput);
    const Descriptor output(kStandardOutput);
    Status status;
    if (colorsStandardOutput(options.color)) {
        if (const std::optional<Error> refused = inputAsStandardOutput(options)) {
            reportFailure(refused->path, *refused);
            return ExitStatus::failure;
        }
        ColoredOutput colored;
        status =
            options.filter()
                ? session.translateWithChanges(options.style, input, colored.sink(), translation)
                : session.translateFileWithChanges(options.style, options.files[0], colored.sink(),
                                                   translation);
    } else {
        status = options.filter()
                     ? session.translate(options.style, input, output, translation)
                     : session.translateFile(options.style, options.files[0], output, translation);
    }
    if (status) return ExitStatus::success;
    reportFailure(status.error().path, status.error());
    return ExitStatus::failure;
}

ExitStatus runCli(const CliOptions& options) {
    Session session(options.seed);
    if (options.toStandardOutput()) return runToStandardOutput(options, session);
    return runFileJobs(options, session);
}

}  // namespace verbalix::detail
