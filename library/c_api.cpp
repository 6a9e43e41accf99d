// SPDX-License-Identifier: MIT
// The C interface over verbalix::Session. Nothing may escape as an exception here: every
// entry point catches what the C++ side could throw and turns it into a status.
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "verbalix/verbalix.h"
#include "verbalix/verbalix.hpp"

// One C handle: the C++ session together with the outcome of its last recorded call, which
// vx_session_message and vx_session_errno read back. Only finish and failNoMemory write last and
// message.
struct vx_session {
    explicit vx_session(verbalix::Session made) noexcept : session(std::move(made)) {}
    // From malloc, as the session's state: vx_session_new must reach NULL without an
    // exception, which a process short of memory could not even make.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        return std::malloc(size);
    }
    // Pairs with the malloc in operator new, since vx_session_free destroys the handle with a
    // plain delete.
    static void operator delete(void* block) noexcept { std::free(block); }

    verbalix::Session session;
    verbalix::Error last;
    std::string message;
    // Set for the length of a call: last and message belong to that call, and a second
    // call meanwhile (from a callback, or from another thread) must not touch them.
    std::atomic<bool> busy{false};
};

namespace {

using verbalix::ErrorCode;

// Holds a session for one call; false while another call holds it.
class Occupied {
public:
    // exchange gives the flag's previous value: true means another call holds the session, so
    // session_ stays null and the destructor leaves that call's flag alone. The session must not
    // be null here, which is why each entry point tests for null first.
    explicit Occupied(vx_session* session)
        : session_(session->busy.exchange(true, std::memory_order_acquire) ? nullptr : session) {}
    ~Occupied() {
        // The release pairs with the acquire in the constructor, so the next holder, even on
        // another thread, sees last and message as this call left them.
        if (session_ != nullptr) session_->busy.store(false, std::memory_order_release);
    }
    Occupied(const Occupied&) = delete;
    Occupied& operator=(const Occupied&) = delete;
    explicit operator bool() const { return session_ != nullptr; }

private:
    vx_session* session_;
};

// Upper bound for vx_strerror. A status numbered above it reads as "Unknown status", so it has to
// move along when the list grows.
constexpr vx_status kLastStatus = VX_CANCELLED;

// vx_translate_with_changes casts the kinds straight across, so both enumerations must keep the
// same numbers.
static_assert(static_cast<int>(verbalix::ChangeKind::replaced) == VX_CHANGE_REPLACED &&
              static_cast<int>(verbalix::ChangeKind::insertedWord) == VX_CHANGE_INSERTED_WORD &&
              static_cast<int>(verbalix::ChangeKind::insertedLine) == VX_CHANGE_INSERTED_LINE);

// Records the outcome in the session and gives its status.
vx_status finish(vx_session* session, verbalix::Error error) {
    session->message.clear();
    if (error.code != ErrorCode::none) {
        // With a path the message reads "path: text", without one just the text.
        if (!error.path.empty()) session->message.append(error.path).append(": ");
        session->message.append(error.message());
    }
    // The move comes after the message is built from error; from here on the status has to be read
    // from session->last.
    session->last = std::move(error);
    return static_cast<vx_status>(session->last.code);
}

// Also the end of every catch (...) below, so whatever is thrown during a translation reaches the
// caller as VX_NOT_ENOUGH_MEMORY.
vx_status failNoMemory(vx_session* session) {
    // No message can be built without memory; the static text still names the failure.
    session->message.clear();
    session->last = verbalix::Error{ErrorCode::notEnoughMemory, {}, ENOMEM, {}};
    return VX_NOT_ENOUGH_MEMORY;
}

bool validStyle(vx_style style) { return style == VX_STYLE_OLD || style == VX_STYLE_MODERN; }

// Every value but VX_STYLE_MODERN turns into oldFashioned, so validStyle has to run first.
verbalix::Style styleOf(vx_style style) {
    return style == VX_STYLE_MODERN ? verbalix::Style::modern : verbalix::Style::oldFashioned;
}

// The flags are this interface's own; the values they bring are checked by the Session.
bool validOptions(const vx_options* options) {
    if (options == nullptr) return true;
    // An unknown flag bit is refused rather than ignored, so a caller learns that an option it
    // asked for has no effect here.
    if ((options->flags & ~(VX_LF | VX_FIXED_CLOCK | VX_PROGRESS)) != 0) return false;
    // The progress lambda in optionsOf calls the pointer without a test of its own.
    return (options->flags & VX_PROGRESS) == 0 || options->progress != nullptr;
}

verbalix::Options optionsOf(const vx_options* options) {
    verbalix::Options result;
    if (options == nullptr) return result;
    if ((options->flags & VX_LF) != 0) result.lineEnd = verbalix::LineEnd::lf;
    if ((options->flags & VX_FIXED_CLOCK) != 0) {
        // Passed on unchecked: an hour of 24, for example, fails the Session's range check and
        // comes back as an invalid argument with the reason in the message.
        result.clock = verbalix::ClockTime{options->hour, options->minute, options->second,
                                           options->hundredths};
    }
    if ((options->flags & VX_PROGRESS) != 0) {
        // Copies the function and its context, not the options pointer. The context has to stay
        // valid until the translation returns.
        result.progress = [progress = options->progress,
                           context = options->progress_context](const verbalix::Progress& p) {
            // Only VX_CANCEL stops the job; any other return value lets it go on. A total that is
            // not known arrives as VX_SIZE_UNKNOWN.
            return progress(context, p.done, p.total.value_or(VX_SIZE_UNKNOWN)) == VX_CANCEL
                       ? verbalix::Decision::cancel
                       : verbalix::Decision::goOn;
        };
    }
    return result;
}

verbalix::Error invalid() { return {ErrorCode::invalidArgument, {}, EINVAL, {}}; }

// A copy of text in a buffer for vx_free, NUL-terminated; nullptr without memory.
char* copyOut(const std::string& text) {
    // One byte more for the NUL: "abc" takes 4 bytes while the reported length stays 3. An empty
    // text still gets a 1-byte buffer, so nullptr can only mean a failed malloc.
    auto* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (buffer == nullptr) return nullptr;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return buffer;
}

}  // namespace

extern "C" {

vx_session* vx_session_new(uint32_t seed) {
    std::optional<verbalix::Session> made = verbalix::Session::create(seed);
    if (!made) return nullptr;
    // If operator new returns null, the constructor is skipped and made still owns the session,
    // which is then destroyed on return.
    return new (std::nothrow) vx_session(std::move(*made));
}

void vx_session_free(vx_session* session) { delete session; }

void vx_free(void* buffer) { std::free(buffer); }

vx_status vx_translate(vx_session* session, vx_style style, const char* in, size_t in_len,
                       const vx_options* options, char** out, size_t* out_len) {
    // Cleared before any check, so that each failing return below leaves the caller with null and
    // 0.
    if (out != nullptr) *out = nullptr;
    if (out_len != nullptr) *out_len = 0;
    if (session == nullptr) return VX_INVALID_ARGUMENT;
    // The Session has a busy flag of its own, but its refusal would pass through finish and
    // overwrite the message of the call still running.
    const Occupied call(session);
    // Returns without finish for that reason: the refused call leaves no message, only its status.
    if (!call) return VX_INVALID_ARGUMENT;
    if (out == nullptr || out_len == nullptr || (in == nullptr && in_len != 0) ||
        !validStyle(style) || !validOptions(options)) {
        return finish(session, invalid());
    }
    try {
        // A null input with length 0 becomes "", because the Session's source hands the text's
        // pointer to memcpy, which must not get null even for 0 bytes.
        verbalix::Result<std::string> result = session->session.translate(
            styleOf(style), std::string_view(in == nullptr ? "" : in, in_len), optionsOf(options));
        if (!result) return finish(session, result.error());
        char* buffer = copyOut(*result);
        if (buffer == nullptr) return failNoMemory(session);
        *out = buffer;
        *out_len = result->size();
        return finish(session, {});
    } catch (...) {
        return failNoMemory(session);
    }
}

vx_status vx_translate_with_changes(vx_session* session, vx_style style, const char* in,
                                    size_t in_len, const vx_options* options, char** out,
                                    size_t* out_len, vx_change** changes, size_t* change_count) {
    if (out != nullptr) *out = nullptr;
    if (out_len != nullptr) *out_len = 0;
    if (changes != nullptr) *changes = nullptr;
    if (change_count != nullptr) *change_count = 0;
    if (session == nullptr) return VX_INVALID_ARGUMENT;
    const Occupied call(session);
    if (!call) return VX_INVALID_ARGUMENT;
    if (out == nullptr || out_len == nullptr || changes == nullptr || change_count == nullptr ||
        (in == nullptr && in_len != 0) || !validStyle(style) || !validOptions(options)) {
        return finish(session, invalid());
    }
    try {
        verbalix::Result<verbalix::Translation> result = session->session.translateWithChanges(
            styleOf(style), std::string_view(in == nullptr ? "" : in, in_len), optionsOf(options));
        if (!result) return finish(session, result.error());
        const std::vector<verbalix::Change>& found = result->changes;
        vx_change* array = nullptr;
        // Without changes *changes stays null and the count 0. Skipping malloc here also avoids a
        // request for 0 bytes, whose null result would look like a shortage.
        if (!found.empty()) {
            array = static_cast<vx_change*>(std::malloc(found.size() * sizeof(vx_change)));
            if (array == nullptr) return failNoMemory(session);
            for (std::size_t i = 0; i < found.size(); ++i) {
                // Filled by position, so the order of these values must follow the fields of
                // vx_change.
                array[i] = {found[i].outputOffset, found[i].outputLength, found[i].inputOffset,
                            found[i].inputLength, static_cast<vx_change_kind>(found[i].kind)};
            }
        }
        // Both blocks must exist before any out parameter is set; if this second one fails, the
        // array is freed, as the caller never sees it.
        char* buffer = copyOut(result->text);
        if (buffer == nullptr) {
            std::free(array);
            return failNoMemory(session);
        }
        *out = buffer;
        *out_len = result->text.size();
        *changes = array;
        *change_count = found.size();
        return finish(session, {});
    } catch (...) {
        return failNoMemory(session);
    }
}

vx_status vx_translate_stream(vx_session* session, vx_style style, vx_read_fn read,
                              void* read_context, vx_write_fn write, void* write_context,
                              const vx_options* options) {
    if (session == nullptr) return VX_INVALID_ARGUMENT;
    const Occupied call(session);
    if (!call) return VX_INVALID_ARGUMENT;
    if (read == nullptr || write == nullptr || !validStyle(style) || !validOptions(options)) {
        return finish(session, invalid());
    }
    try {
        // A negative result passes through as the error, and a count larger than size is turned
        // into -EIO by the Session.
        const verbalix::Source source = [read, read_context](char* buffer, std::size_t size) {
            return static_cast<std::ptrdiff_t>(read(read_context, buffer, size));
        };
        // 0 means that all size bytes were taken. A positive errno value is reported as that
        // error, a negative one as EIO.
        const verbalix::Sink sink = [write, write_context](const char* data, std::size_t size) {
            return write(write_context, data, size);
        };
        const verbalix::Status status =
            session->session.translate(styleOf(style), source, sink, optionsOf(options));
        // Serves success too: with the code none, finish leaves the message empty and returns
        // VX_OK.
        return finish(session, status.error());
    } catch (...) {
        return failNoMemory(session);
    }
}

vx_status vx_translate_file(vx_session* session, vx_style style, const char* input_path,
                            const char* output_path, const vx_options* options, char** out_path) {
    if (out_path != nullptr) *out_path = nullptr;
    if (session == nullptr) return VX_INVALID_ARGUMENT;
    const Occupied call(session);
    if (!call) return VX_INVALID_ARGUMENT;
    if (input_path == nullptr || !validStyle(style) || !validOptions(options)) {
        return finish(session, invalid());
    }
    try {
        verbalix::Result<std::string> result = session->session.translateFile(
            styleOf(style), input_path, output_path == nullptr ? "" : output_path,
            optionsOf(options));
        if (!result) return finish(session, result.error());
        // out_path may be null when the caller does not need the name. The translation is already
        // done here, so a failure below concerns only the copy of the path.
        if (out_path != nullptr) {
            *out_path = copyOut(*result);
            if (*out_path == nullptr) return failNoMemory(session);
        }
        return finish(session, {});
    } catch (...) {
        return failNoMemory(session);
    }
}

const char* vx_strerror(vx_status status) {
    if (status == VX_OK) return "Success";
    // The range is tested before the cast, since errorText should only be given codes that exist.
    if (status < VX_OK || status > kLastStatus) return "Unknown status";
    // The texts are string literals of the table: NUL-terminated.
    return verbalix::errorText(static_cast<ErrorCode>(status)).data();
}

// The pointer leads into the session's own string: the next recorded call changes it and
// vx_session_free ends it, so a caller that wants to keep the text must copy it. During a callback
// it still gives the previous call's message.
const char* vx_session_message(const vx_session* session) {
    if (session == nullptr) return "";
    return session->message.c_str();
}

// EINVAL after a rejected argument, ENOMEM after failNoMemory. A call refused because the session
// was busy leaves the earlier value in place.
int vx_session_errno(const vx_session* session) {
    return session == nullptr ? 0 : session->last.systemError;
}

}  // extern "C"
