// SPDX-License-Identifier: MIT
#include "job/job_outcome.h"

#include <array>
#include <cstring>

namespace verbalix::detail {
namespace {

struct OutcomeRow {
    Outcome outcome;
    std::string_view text;
};

// One row per outcome, in the enumeration's order.
constexpr std::array<OutcomeRow, 8> kOutcomeTexts{{
    {Outcome::ok, ""},
    {Outcome::inputMissing, "File not found"},
    {Outcome::outputRefused, "Cannot open output file"},
    {Outcome::notEnoughMemory, "Not enough memory"},
    {Outcome::ioError, "Input/Output error"},
    {Outcome::viewerNotFound, "WINWORD.EXE or WRITE.EXE or BREEZEW.EXE or NOTEPAD.EXE not found."},
    {Outcome::invalidArgument, "Invalid argument"},
    {Outcome::cancelled, "Cancelled"},
}};

constexpr bool rowsInOrder() {
    for (std::size_t i = 0; i < kOutcomeTexts.size(); ++i) {
        if (static_cast<std::size_t>(kOutcomeTexts[i].outcome) != i) return false;
    }
    return true;
}
static_assert(rowsInOrder());

// strerror_r comes in two forms: GNU's returns the text, the XSI one (musl, the browser
// build) fills the buffer and returns 0.
[[maybe_unused]] const char* reasonText(const char* text, const char* /*buffer*/) { return text; }
[[maybe_unused]] const char* reasonText(int /*result*/, const char* buffer) { return buffer; }

}  // namespace

std::string_view outcomeText(Outcome outcome) {
    const auto row = static_cast<std::size_t>(outcome);
    return row < kOutcomeTexts.size() ? kOutcomeTexts[row].text : std::string_view();
}

std::string completionQuestion(std::string_view path) {
    std::string question(kTranslationIsIn);
    question.append(path).append("\r").append(kViewQuestion);
    return question;
}

std::string systemReason(int error) {
    if (error == 0) return {};
    // strerror may share one buffer between threads.
    char buffer[256] = "";
    return reasonText(strerror_r(error, buffer, sizeof buffer), buffer);
}

std::string JobOutcome::reason() const {
    return refusal.empty() ? systemReason(systemError) : std::string(refusal);
}

}  // namespace verbalix::detail
