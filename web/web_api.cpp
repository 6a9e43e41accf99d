// SPDX-License-Identifier: MIT
// The page's interface over the core: the only file of the web build that knows RunState,
// the text-file layer and the translators.
#include "web/web_api.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>

#include "changes/change_finder.h"
#include "changes/word_insertions.h"
#include "job/run_state.h"
#include "job/text_file.h"
#include "modern/modern_translator.h"
#include "oldstyle/old_fashioned_translator.h"
#include "web/browser_platform.h"

// Runs translations in memory on behalf of a web page, through a C interface that reports results
// as status codes and malloc'd blocks. A session keeps its state between calls, so one translation
// can influence the next. Both translate calls follow the same path: check the arguments and
// attach input and output, snapshot the carried state, run the chosen style, then either roll back
// on cancellation or copy the text out. The variant with changes also hooks an observer into the
// state while the translator runs. Blocks handed out belong to the caller.
struct vxweb_session {
    explicit vxweb_session(std::uint32_t seed)
        : state({files, memory, clock}, verbalix::RunOptions{.seed = seed}) {}

    verbalix::web::InMemoryFiles files;
    verbalix::web::BrowserMemory memory;
    verbalix::web::SettableClock clock;
    // Must stay declared after the three members above: its initialiser uses them, and members are
    // constructed in declaration order and destroyed in reverse.
    verbalix::RunState state;
};

namespace {

using verbalix::RunState;

// Splits a count of hundredths of a second since midnight into hours, minutes, seconds and
// hundredths. For example 4529678 gives 12, 34, 56 and 78. The hours are not wrapped, so the
// caller must keep the value below one day.
constexpr verbalix::TimeOfDay timeOfDay(std::int32_t hundredths) {
    return {hundredths / 360000, hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100};
}

constexpr std::int32_t kHundredthsPerDay = 24 * 360000;

bool askWorker(void* /*context*/, std::size_t done, std::size_t total) {
    return vxweb_report_progress(done, total) != 0;
}

// What a run carries from one translation to the next, so that a cancelled one can be
// taken back.
struct CarriedState {
    explicit CarriedState(const RunState& state)
        : random(state.random),
          paragraphOpen(state.paragraphOpen),
          paragraphIndent(state.paragraphIndent) {}
    void restore(RunState& state) const {
        state.random = random;
        state.paragraphOpen = paragraphOpen;
        state.paragraphIndent = paragraphIndent;
    }
    verbalix::RandomSource random;
    bool paragraphOpen;
    int paragraphIndent;
};

// One job without the file dialog: the input and output are attached, not opened, and
// the outcome is returned instead of shown.
int translateAttached(vxweb_session& session, const verbalix::TranslationStyle& style) {
    RunState& state = session.state;
    verbalix::attachForReading(state, state.inputText, session.files.kInputHandle, "input");
    verbalix::attachForWriting(state, state.outputText, session.files.kOutputHandle, "output");
    style.translator(state);
    verbalix::closeText(state, state.outputText);
    // Read straight after the output is closed, so that a failure in closing it counts as a failed
    // run. The input is closed only after the outcome is fixed and cannot change it.
    const bool closingFailed = verbalix::takeIoStatus(state) != 0;
    const bool failed = state.ioFailed || closingFailed;
    verbalix::closeText(state, state.inputText);
    verbalix::recordIoOutcome(state);
    if (state.outOfMemory) return VXWEB_NOT_ENOUGH_MEMORY;
    return failed ? VXWEB_IO_ERROR : VXWEB_OK;
}

// The checks and set-up of a translation into output; VXWEB_OK when it may run.
int prepare(vxweb_session* session, int style, const uint8_t* in, size_t in_len, int lf_line_ends,
            int32_t clock_hundredths, uint8_t** out, size_t* out_len, std::string& output) {
    // Cleared before any check, so a rejected call still leaves null and zero in whichever result
    // pointers it was given.
    if (out != nullptr) *out = nullptr;
    if (out_len != nullptr) *out_len = 0;
    const bool realClock = clock_hundredths == VXWEB_REAL_CLOCK;
    // A null input is accepted when its length is zero. A fixed clock must lie from 0 to 8639999;
    // the real-clock value is exempt from that range.
    if (session == nullptr || out == nullptr || out_len == nullptr ||
        (in == nullptr && in_len != 0) || (style != VXWEB_OLD_FASHIONED && style != VXWEB_MODERN) ||
        (!realClock && (clock_hundredths < 0 || clock_hundredths >= kHundredthsPerDay))) {
        return VXWEB_INVALID_ARGUMENT;
    }
    // Both styles write about as much as they read; growing by doubling would copy it all
    // several times over. Where that much is not free, the output grows as it can.
    const std::size_t expected = in_len + in_len / 8;
    // Reserves an eighth more than the input, so 8000 bytes in reserve 9000, and only when the
    // largest free block exceeds that.
    if (expected < session->memory.largestFreeBlock()) output.reserve(expected);
    session->files.attach({in, in_len}, output, askWorker);
    session->clock.setFixed(realClock ? std::nullopt : std::optional{timeOfDay(clock_hundredths)});
    session->state.lineEnd = lf_line_ends != 0 ? "\n" : "\r\n";
    session->state.lastError = 0;
    return VXWEB_OK;
}

const verbalix::TranslationStyle& styleOf(int style) {
    return style == VXWEB_MODERN ? verbalix::modernStyle : verbalix::oldFashionedStyle;
}

// The output of a finished translation for the worker; the status to give.
int giveOutput(int status, const std::string& output, uint8_t** out, size_t* out_len) {
    // An empty output still gets a one-byte block, so a null result always means that allocation
    // failed. The status passed in is returned unchanged on success, which means text can be
    // handed over along with an error status and must still be freed.
    auto* bytes = static_cast<uint8_t*>(std::malloc(output.empty() ? 1 : output.size()));
    if (bytes == nullptr) return VXWEB_NOT_ENOUGH_MEMORY;
    std::memcpy(bytes, output.data(), output.size());
    *out = bytes;
    *out_len = output.size();
    return status;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE vxweb_session* vxweb_session_new(std::uint32_t seed) {
    return new (std::nothrow) vxweb_session(seed);
}

EMSCRIPTEN_KEEPALIVE void vxweb_session_free(vxweb_session* session) { delete session; }

EMSCRIPTEN_KEEPALIVE int vxweb_translate(vxweb_session* session, int style, const uint8_t* in,
                                         size_t in_len, int lf_line_ends, int32_t clock_hundredths,
                                         uint8_t** out, size_t* out_len) {
    std::string output;
    const int ready =
        prepare(session, style, in, in_len, lf_line_ends, clock_hundredths, out, out_len, output);
    if (ready != VXWEB_OK) return ready;
    // Taken after prepare has accepted the call and before the translator can advance the random
    // source or the paragraph state.
    const CarriedState before(session->state);
    const int status = translateAttached(*session, styleOf(style));
    // Tested before the status is used, so a cancelled run reports cancellation whatever else
    // happened, and its partial output is dropped.
    if (session->files.cancelled()) {
        before.restore(session->state);
        return VXWEB_CANCELLED;
    }
    return giveOutput(status, output, out, out_len);
}

EMSCRIPTEN_KEEPALIVE int vxweb_translate_with_changes(vxweb_session* session, int style,
                                                      const uint8_t* in, size_t in_len,
                                                      int lf_line_ends, int32_t clock_hundredths,
                                                      uint8_t** out, size_t* out_len,
                                                      vxweb_change** changes,
                                                      size_t* change_count) {
    if (changes != nullptr) *changes = nullptr;
    if (change_count != nullptr) *change_count = 0;
    std::string output;
    const int ready =
        prepare(session, style, in, in_len, lf_line_ends, clock_hundredths, out, out_len, output);
    if (ready != VXWEB_OK) return ready;
    // Checked after prepare, which has by then cleared the text results too.
    if (changes == nullptr || change_count == nullptr) return VXWEB_INVALID_ARGUMENT;
    const CarriedState before(session->state);
    verbalix::ChangeList list(style == VXWEB_MODERN ? verbalix::modernWordInsertions()
                                                    : verbalix::oldFashionedWordInsertions());
    session->state.lineOrigins = &list.observer();
    int status = translateAttached(*session, styleOf(style));
    // The observer belongs to the local list, so the pointer must be cleared before any return;
    // otherwise the session would keep a dangling pointer into the next translation.
    session->state.lineOrigins = nullptr;
    if (session->files.cancelled()) {
        before.restore(session->state);
        return VXWEB_CANCELLED;
    }
    const std::vector<verbalix::ChangeSpan> found = list.take();
    // A failed change list only replaces a success; an earlier error keeps its own status.
    if (status == VXWEB_OK && list.failed()) status = VXWEB_NOT_ENOUGH_MEMORY;
    status = giveOutput(status, output, out, out_len);
    // After an error the caller may still receive the text, but the changes stay null with a count
    // of zero.
    if (status != VXWEB_OK) return status;
    // Room for at least one element, so that finding no changes yields a non-null array with a
    // count of zero.
    auto* array = static_cast<vxweb_change*>(
        std::malloc(std::max<std::size_t>(found.size(), 1) * sizeof(vxweb_change)));
    // Text and changes are delivered together or not at all here, so the text already handed over
    // is taken back.
    if (array == nullptr) {
        vxweb_free(*out);
        *out = nullptr;
        *out_len = 0;
        return VXWEB_NOT_ENOUGH_MEMORY;
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        const verbalix::ChangeSpan& c = found[i];
        // Filled by position, so this order must match the field order of vxweb_change.
        array[i] = {static_cast<uint32_t>(c.outputOffset), static_cast<uint32_t>(c.outputLength),
                    static_cast<uint32_t>(c.inputOffset), static_cast<uint32_t>(c.inputLength),
                    static_cast<uint32_t>(c.kind)};
    }
    *changes = array;
    *change_count = found.size();
    return VXWEB_OK;
}

// For the text and change blocks, which come from malloc. Sessions are created with new and go to
// vxweb_session_free instead.
EMSCRIPTEN_KEEPALIVE void vxweb_free(void* block) { std::free(block); }

// The returned string is static and must not be freed. The style value indexes the table directly,
// so the table order has to follow the style constants. An unknown style gives null.
EMSCRIPTEN_KEEPALIVE const char* vxweb_output_name(int style) {
    static const std::string kNames[] = {std::string(verbalix::oldFashionedStyle.outputName),
                                         std::string(verbalix::modernStyle.outputName)};
    if (style != VXWEB_OLD_FASHIONED && style != VXWEB_MODERN) return nullptr;
    return kNames[style].c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vxweb_strerror(int status) {
    switch (status) {
        case VXWEB_OK:
            return "";
        case VXWEB_NOT_ENOUGH_MEMORY:
            return "Not enough memory";
        case VXWEB_IO_ERROR:
            return "Input/Output error";
        case VXWEB_CANCELLED:
            return "Cancelled";
        // Also answers for any status value not listed above, so the result is never null.
        default:
            return "Invalid argument";
    }
}

}  // extern "C"
