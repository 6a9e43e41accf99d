// SPDX-License-Identifier: MIT
// The page's C interface over verbalix::Session, as library/c_api.cpp is the C one: it
// checks pointers, turns its arguments into a Session's, and its outcomes into statuses.
#include "js/web_api.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "verbalix/verbalix.hpp"

struct vxweb_session {
    explicit vxweb_session(verbalix::Session made) noexcept : session(std::move(made)) {}
    verbalix::Session session;
    // The last translation, which *out points into until it is released.
    std::string output;
};

namespace {

using verbalix::ErrorCode;

// The page's time of day: hundredths of a second since midnight, or VXWEB_REAL_CLOCK.
// A value outside the day is passed on as such, for the Session to refuse.
std::optional<verbalix::ClockTime> clockOf(std::int32_t hundredths) {
    if (hundredths == VXWEB_REAL_CLOCK) return std::nullopt;
    if (hundredths < 0) return verbalix::ClockTime{-1, 0, 0, 0};
    return verbalix::ClockTime{hundredths / 360000, hundredths / 6000 % 60, hundredths / 100 % 60,
                               hundredths % 100};
}

verbalix::Options optionsOf(int lfLineEnds, std::int32_t clockHundredths) {
    verbalix::Options options;
    options.lineEnd = lfLineEnds != 0 ? verbalix::LineEnd::lf : verbalix::LineEnd::crLf;
    options.clock = clockOf(clockHundredths);
    options.progress = [](const verbalix::Progress& progress) {
        const auto done = static_cast<std::size_t>(progress.done);
        const auto total = static_cast<std::size_t>(progress.total.value_or(progress.done));
        return vxweb_report_progress(done, total) != 0 ? verbalix::Decision::goOn
                                                       : verbalix::Decision::cancel;
    };
    return options;
}

// What every translation call does first: the caller's result is cleared, so that it holds
// nothing on any failure; then, unless the session, the result's place or another argument
// is missing (argumentsGiven false), the session's last translation goes. False for a
// call to refuse with VXWEB_INVALID_ARGUMENT.
bool startTranslation(vxweb_session* session, uint8_t** out, size_t* outLen, bool argumentsGiven) {
    if (out != nullptr) *out = nullptr;
    if (outLen != nullptr) *outLen = 0;
    if (session == nullptr || out == nullptr || outLen == nullptr || !argumentsGiven) return false;
    vxweb_release_output(session);
    return true;
}

// The input bytes at in (NULL for none); startTranslation has refused NULL with a length.
std::string_view textOf(const uint8_t* in, size_t inLen) {
    return {in == nullptr ? "" : reinterpret_cast<const char*>(in), inLen};
}

// The translation kept in the session, lent to the caller as it is: a translation as
// long as its input is not copied once more inside the module's memory.
void lendOutput(vxweb_session* session, std::string&& text, uint8_t** out, size_t* outLen) {
    session->output = std::move(text);
    *out = reinterpret_cast<uint8_t*>(session->output.data());
    *outLen = session->output.size();
}

int statusOf(ErrorCode code) {
    switch (code) {
        case ErrorCode::none:
            return VXWEB_OK;
        case ErrorCode::notEnoughMemory:
            return VXWEB_NOT_ENOUGH_MEMORY;
        case ErrorCode::cancelled:
            return VXWEB_CANCELLED;
        case ErrorCode::invalidArgument:
            return VXWEB_INVALID_ARGUMENT;
        default:
            // Nothing is opened by name here; any other failure is one of reading or
            // writing.
            return VXWEB_IO_ERROR;
    }
}

ErrorCode codeOf(int status) {
    switch (status) {
        case VXWEB_OK:
            return ErrorCode::none;
        case VXWEB_NOT_ENOUGH_MEMORY:
            return ErrorCode::notEnoughMemory;
        case VXWEB_IO_ERROR:
            return ErrorCode::ioError;
        case VXWEB_CANCELLED:
            return ErrorCode::cancelled;
        default:
            return ErrorCode::invalidArgument;
    }
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE vxweb_session* vxweb_session_new(std::uint32_t seed) {
    std::optional<verbalix::Session> made = verbalix::Session::create(seed);
    if (!made) return nullptr;
    return new (std::nothrow) vxweb_session(std::move(*made));
}

EMSCRIPTEN_KEEPALIVE void vxweb_session_free(vxweb_session* session) { delete session; }

EMSCRIPTEN_KEEPALIVE int vxweb_translate(vxweb_session* session, int style, const uint8_t* in,
                                         size_t in_len, int lf_line_ends, int32_t clock_hundredths,
                                         uint8_t** out, size_t* out_len) {
    if (!startTranslation(session, out, out_len, in != nullptr || in_len == 0)) {
        return VXWEB_INVALID_ARGUMENT;
    }
    verbalix::Result<std::string> result =
        session->session.translate(static_cast<verbalix::Style>(style), textOf(in, in_len),
                                   optionsOf(lf_line_ends, clock_hundredths));
    if (!result) return statusOf(result.error().code);
    lendOutput(session, std::move(*result), out, out_len);
    return VXWEB_OK;
}

EMSCRIPTEN_KEEPALIVE int vxweb_translate_read(vxweb_session* session, int style, int lf_line_ends,
                                              int32_t clock_hundredths, uint8_t** out,
                                              size_t* out_len) {
    if (!startTranslation(session, out, out_len, true)) return VXWEB_INVALID_ARGUMENT;
    std::string text;
    const verbalix::Source source = [](char* buffer, std::size_t size) -> std::ptrdiff_t {
        return vxweb_read_input(buffer, size);
    };
    const verbalix::Sink sink = [&text](const char* data, std::size_t size) {
        text.append(data, size);
        return 0;
    };
    const verbalix::Status status =
        session->session.translate(static_cast<verbalix::Style>(style), source, sink,
                                   optionsOf(lf_line_ends, clock_hundredths));
    if (!status) return statusOf(status.error().code);
    lendOutput(session, std::move(text), out, out_len);
    return VXWEB_OK;
}

EMSCRIPTEN_KEEPALIVE int vxweb_translate_with_changes(vxweb_session* session, int style,
                                                      const uint8_t* in, size_t in_len,
                                                      int lf_line_ends, int32_t clock_hundredths,
                                                      uint8_t** out, size_t* out_len,
                                                      vxweb_change** changes,
                                                      size_t* change_count) {
    if (changes != nullptr) *changes = nullptr;
    if (change_count != nullptr) *change_count = 0;
    if (!startTranslation(
            session, out, out_len,
            changes != nullptr && change_count != nullptr && (in != nullptr || in_len == 0))) {
        return VXWEB_INVALID_ARGUMENT;
    }
    verbalix::Result<verbalix::Translation> result = session->session.translateWithChanges(
        static_cast<verbalix::Style>(style), textOf(in, in_len),
        optionsOf(lf_line_ends, clock_hundredths));
    if (!result) return statusOf(result.error().code);
    const std::vector<verbalix::Change>& found = result->changes;
    auto* array = static_cast<vxweb_change*>(
        std::malloc(std::max<std::size_t>(found.size(), 1) * sizeof(vxweb_change)));
    if (array == nullptr) return VXWEB_NOT_ENOUGH_MEMORY;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const verbalix::Change& c = found[i];
        array[i] = {static_cast<uint32_t>(c.outputOffset), static_cast<uint32_t>(c.outputLength),
                    static_cast<uint32_t>(c.inputOffset), static_cast<uint32_t>(c.inputLength),
                    static_cast<uint32_t>(c.kind)};
    }
    lendOutput(session, std::move(result->text), out, out_len);
    *changes = array;
    *change_count = found.size();
    return VXWEB_OK;
}

EMSCRIPTEN_KEEPALIVE void vxweb_release_output(vxweb_session* session) {
    if (session != nullptr) std::string().swap(session->output);
}

EMSCRIPTEN_KEEPALIVE void vxweb_free(void* block) { std::free(block); }

EMSCRIPTEN_KEEPALIVE const char* vxweb_output_name(int style) {
    // The names are string literals of the style table: NUL-terminated.
    const std::string_view name = verbalix::outputName(static_cast<verbalix::Style>(style));
    return name.empty() ? nullptr : name.data();
}

EMSCRIPTEN_KEEPALIVE const char* vxweb_strerror(int status) {
    // The texts are string literals of the core's one table: NUL-terminated.
    return verbalix::errorText(codeOf(status)).data();
}

}  // extern "C"
