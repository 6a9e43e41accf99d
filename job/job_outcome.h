// SPDX-License-Identifier: MIT
// What a translation job ended with, as data, and the one table of the texts that every
// front end words it with: the desktop program's message boxes, verbalix-cli's lines, the
// library's errors and the web page's status.
#pragma once

#include <string>
#include <string_view>

namespace verbalix::detail {

// In the order of the library's error codes, which take the same values.
enum class Outcome {
    ok,
    inputMissing,     // the input could not be opened
    outputRefused,    // the output could not be created, or was refused before truncation
    notEnoughMemory,  // the translator found too little memory and wrote nothing
    ioError,          // a read or write failed; the output is incomplete
    viewerNotFound,   // no program of the viewer chain could be started
    invalidArgument,  // a request that no job can run: a bad style or option
    cancelled,        // stopped on the front end's word; the run is as it was before
};

// The message of an outcome, e.g. "File not found"; "" for ok.
std::string_view outcomeText(Outcome outcome);

// The caption of every failure message box, and of the completion question.
inline constexpr std::string_view kFailureCaption = "Hello!";
inline constexpr std::string_view kDoneCaption = "Done!";

// The completion question for the output at path: its text before the path, then a lone
// carriage return and the question.
inline constexpr std::string_view kTranslationIsIn = " Translation is in the file ";
inline constexpr std::string_view kViewQuestion = "Do you wish to to view the translation?";
std::string completionQuestion(std::string_view path);

// The operating system's text for an errno value (thread-safe); "" for 0.
std::string systemReason(int error);

// One job's outcome. A translator short of memory writes nothing, and the job then still
// ends as ok or ioError: outOfMemory tells it apart, and comes first in a report.
struct JobOutcome {
    Outcome outcome = Outcome::ok;
    bool outOfMemory = false;
    // The file concerned: the input, or the output (the path written, for ok); "-" for a
    // stream.
    std::string path;
    int systemError = 0;       // errno of the failing call, or 0
    std::string_view refusal;  // a reason that no errno names, or empty

    // The first failure to report: notEnoughMemory before how the job ended.
    Outcome failure() const { return outOfMemory ? Outcome::notEnoughMemory : outcome; }
    // The refusal, or else the system's text for systemError.
    std::string reason() const;
};

}  // namespace verbalix::detail
