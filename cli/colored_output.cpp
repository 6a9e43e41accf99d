// SPDX-License-Identifier: MIT
#include "cli/colored_output.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

#include "cli/color.h"
#include "platform/raw_files.h"

namespace verbalix::detail {
namespace {

// Standard output with the changes in colour, each block as the translation settles it.
class ColoredOutput {
public:
    ChangeSink sink() {
        return [this](std::string_view output, std::span<const Change> changes) {
            colored_.clear();
            appendColored(output, written_, changes, colored_);
            written_ += output.size();
            return writeAll();
        };
    }

private:
    // The block onto standard output as the library writes a translation: a partial
    // write continued, a full non-blocking output waited on. 0, or the errno of the failure.
    int writeAll() {
        const long wrote = files_.write(kStandardOutput, colored_.data(), colored_.size());
        if (wrote < 0) return static_cast<int>(-wrote);
        return static_cast<std::size_t>(wrote) == colored_.size() ? 0 : EIO;
    }

    PosixRawFiles files_;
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

Status coloredTranslation(const CliOptions& options) {
    if (std::optional<Error> refused = inputAsStandardOutput(options)) return *std::move(refused);
    Session session(options.seed);
    const Options translation = options.translationOptions();
    ColoredOutput colored;
    if (options.filter()) {
        return session.translateWithChanges(options.style, Descriptor(kStandardInput),
                                            colored.sink(), translation);
    }
    return session.translateFileWithChanges(options.style, options.files[0], colored.sink(),
                                            translation);
}

}  // namespace
}  // namespace verbalix::detail

void vx_cli_colored_translation(const verbalix::detail::CliOptions& options,
                                verbalix::Status& status) {
    status = verbalix::detail::coloredTranslation(options);
}
