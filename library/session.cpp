// SPDX-License-Identifier: MIT
// The C++ interface over the core's translation job, on whatever platform the build
// supplies (library/session_state.h); the members for paths and descriptors are in
// session_posix.cpp, those that also give the changes in session_changes.cpp.
//
// A session's RunState lives as long as the session, so the random state, ioFailed and
// the paragraph state carry over between translations exactly as between the FILEs of
// one verbalix-cli run. Streams reach the text-file layer through the raw-file interface:
// a source and a sink get handles of their own beside the platform's.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <string>

#include "job/job_outcome.h"
#include "library/session_state.h"
#include "modern/modern_translator.h"
#include "oldstyle/old_fashioned_translator.h"

namespace verbalix {

// The interface is made of the core; its sources use the core's names as they are.
using namespace detail;

// The library's codes are the core's outcomes, number for number.
static_assert(static_cast<int>(ErrorCode::none) == static_cast<int>(Outcome::ok));
static_assert(static_cast<int>(ErrorCode::fileNotFound) == static_cast<int>(Outcome::inputMissing));
static_assert(static_cast<int>(ErrorCode::cannotOpenOutput) ==
              static_cast<int>(Outcome::outputRefused));
static_assert(static_cast<int>(ErrorCode::notEnoughMemory) ==
              static_cast<int>(Outcome::notEnoughMemory));
static_assert(static_cast<int>(ErrorCode::ioError) == static_cast<int>(Outcome::ioError));
static_assert(static_cast<int>(ErrorCode::viewerNotFound) ==
              static_cast<int>(Outcome::viewerNotFound));
static_assert(static_cast<int>(ErrorCode::invalidArgument) ==
              static_cast<int>(Outcome::invalidArgument));
static_assert(static_cast<int>(ErrorCode::cancelled) == static_cast<int>(Outcome::cancelled));

namespace {

const TranslationStyle* styleOf(Style style) {
    switch (style) {
        case Style::oldFashioned:
            return &oldFashionedStyle;
        case Style::modern:
            return &modernStyle;
    }
    return nullptr;
}

constexpr bool inRange(int value, int last) { return value >= 0 && value <= last; }

// Why a translation cannot use these options, or empty. The one check of every door.
std::string_view refusalOf(const Options& options) {
    if (options.lineEnd != LineEnd::crLf && options.lineEnd != LineEnd::lf) {
        return "unknown line end";
    }
    if (options.clock) {
        const ClockTime& t = *options.clock;
        if (!inRange(t.hour, 23) || !inRange(t.minute, 59) || !inRange(t.second, 59) ||
            !inRange(t.hundredths, 99)) {
            return "clock out of range 00:00:00.00 to 23:59:59.99";
        }
    }
    return {};
}

Error errorOf(const JobOutcome& outcome) {
    Error error{static_cast<ErrorCode>(outcome.failure()), outcome.path, outcome.systemError,
                outcome.reason()};
    // "(Cannot allocate memory)" would only repeat the code.
    if (error.code == ErrorCode::notEnoughMemory && outcome.refusal.empty()) error.reason.clear();
    return error;
}

}  // namespace

Source detail::sourceOf(std::string_view& text) {
    return [&text](char* buffer, std::size_t size) -> std::ptrdiff_t {
        const std::size_t taken = std::min(size, text.size());
        std::memcpy(buffer, text.data(), taken);
        text.remove_prefix(taken);
        return static_cast<std::ptrdiff_t>(taken);
    };
}

Error detail::invalidArgument(std::string reason) {
    // "(Invalid argument)" behind the code would only repeat it.
    return Error{ErrorCode::invalidArgument, {}, EINVAL, std::move(reason)};
}

std::string_view errorText(ErrorCode code) noexcept {
    return outcomeText(static_cast<Outcome>(code));
}

std::string_view outputName(Style style) noexcept {
    const TranslationStyle* chosen = styleOf(style);
    return chosen == nullptr ? std::string_view() : chosen->outputName;
}

int SessionFiles::openForReading(const std::string& path) { return platform_.openForReading(path); }

int SessionFiles::openForWriting(const std::string& path, int inputHandle, bool namedByUser) {
    if (inputHandle == kSourceHandle) inputHandle = -1;
    return platform_.openForWriting(path, inputHandle, namedByUser);
}

long SessionFiles::read(int handle, char* buffer, std::size_t size) {
    if (handle != kSourceHandle) return platform_.read(handle, buffer, size);
    try {
        const std::ptrdiff_t got = (*source_)(buffer, size);
        if (got < 0) return got;
        // A source that claims more than it was given room for has failed.
        return static_cast<std::size_t>(got) <= size ? static_cast<long>(got) : -EIO;
    } catch (...) {
        if (!thrown_) thrown_ = std::current_exception();
        return -EIO;
    }
}

long SessionFiles::write(int handle, const char* buffer, std::size_t size) {
    if (handle != kSinkHandle) return platform_.write(handle, buffer, size);
    try {
        const int error = (*sink_)(buffer, size);
        if (error == 0) return static_cast<long>(size);
        return error > 0 ? -error : -EIO;
    } catch (...) {
        if (!thrown_) thrown_ = std::current_exception();
        return -EIO;
    }
}

int SessionFiles::close(int handle) {
    if (handle == kSourceHandle || handle == kSinkHandle || handle == lentInput_ ||
        handle == lentOutput_) {
        return 0;
    }
    return platform_.close(handle);
}

bool SessionFiles::readWouldWait(int handle) {
    return handle != kSourceHandle && platform_.readWouldWait(handle);
}

std::optional<std::uint64_t> SessionFiles::sizeOf(int handle) {
    return handle == kSourceHandle ? sourceSize_ : platform_.sizeOf(handle);
}

int SessionFiles::removeOutput(const std::string& path, int handle) {
    if (handle == kSinkHandle || handle == lentOutput_) return -EINVAL;
    return platform_.removeOutput(path, handle);
}

void SessionFiles::lend(const Source* source, const Sink* sink,
                        std::optional<std::uint64_t> sourceSize) {
    source_ = source;
    sink_ = sink;
    sourceSize_ = sourceSize;
}

void SessionFiles::lendDescriptors(int input, int output) {
    lentInput_ = input;
    lentOutput_ = output;
}

bool ProgressWatch::ask() {
    if (thrown_) return false;
    try {
        return callback_(progress_) != Decision::cancel;
    } catch (...) {
        thrown_ = std::current_exception();
        return false;
    }
}

Session::State::State(std::uint32_t seed, std::unique_ptr<SessionPlatform> services)
    : platform(std::move(services)),
      files(platform->files()),
      clock(platform->clock()),
      run(Services{files, platform->memory(), clock}, RunOptions{kDefaultBufferSize, false, seed}) {
}

Session::State* Session::State::make(std::uint32_t seed) noexcept {
    // From malloc, and without an exception: a process short of memory may have none
    // left for the exception either. The platform asks the state's watch, once it is
    // there, whether a signal stops a wait.
    void* block = std::malloc(sizeof(State));
    if (block == nullptr) return nullptr;
    auto* state = static_cast<State*>(block);
    std::unique_ptr<SessionPlatform> services = makeSessionPlatform(
        [state] { return state->watch != nullptr && state->watch->stopOnSignal(); });
    if (services == nullptr) {
        std::free(block);
        return nullptr;
    }
    return new (block) State(seed, std::move(services));
}

Session::State::Call::Call(State* state)
    : state_(state != nullptr && !state->busy.exchange(true, std::memory_order_acquire) ? state
                                                                                        : nullptr),
      missing_(state == nullptr) {}

Session::State::Call::~Call() {
    if (state_ != nullptr) state_->busy.store(false, std::memory_order_release);
}

Error Session::State::Call::refusal() const {
    if (missing_) return invalidArgument();
    return invalidArgument("session in use");
}

Result<std::string> Session::State::job(Style style, const JobFiles& where,
                                        const Options& options) {
    // Whatever the outcome, nothing the caller lent is used after the call.
    struct GiveBack {
        SessionFiles& files;
        ~GiveBack() {
            files.lend(nullptr, nullptr);
            files.lendDescriptors(-1, -1);
        }
    } giveBack{files};

    const TranslationStyle* chosen = styleOf(style);
    if (chosen == nullptr) return invalidArgument("unknown style");
    if (const std::string_view refusal = refusalOf(options); !refusal.empty()) {
        return invalidArgument(std::string(refusal));
    }
    run.lineEnd = options.lineEnd == LineEnd::lf ? "\n" : "\r\n";
    if (options.clock) {
        const ClockTime& t = *options.clock;
        clock.setFixed(TimeOfDay{t.hour, t.minute, t.second, t.hundredths});
    } else {
        clock.setFixed(std::nullopt);
    }
    files.lendDescriptors(where.inputHandle, where.outputHandle);

    ProgressWatch progress(options.progress);
    watch = options.progress ? &progress : nullptr;
    JobEvents events;
    const JobOutcome outcome = runTranslationJob(*chosen, run, where, events, watch);
    watch = nullptr;
    if (std::exception_ptr thrown = files.takeThrown()) std::rethrow_exception(thrown);
    if (std::exception_ptr thrown = progress.thrown()) std::rethrow_exception(thrown);
    if (outcome.failure() != Outcome::ok) return errorOf(outcome);
    return outcome.path;
}

Status Session::State::streamed(Style style, const Source& source, const Sink& sink,
                                const Options& options, std::optional<std::uint64_t> sourceSize) {
    if (!source || !sink) return invalidArgument();
    files.lend(&source, &sink, sourceSize);
    JobFiles where;
    where.inputHandle = kSourceHandle;
    where.outputHandle = kSinkHandle;
    Result<std::string> done = job(style, where, options);
    if (!done) return done.error();
    return {};
}

Session::Session(std::uint32_t seed) : state_(State::make(seed)) {
    if (!state_) throw std::bad_alloc();
}
Session::Session(std::unique_ptr<State> state) noexcept : state_(std::move(state)) {}

std::optional<Session> Session::create(std::uint32_t seed) noexcept {
    std::unique_ptr<State> state(State::make(seed));
    if (!state) return std::nullopt;
    return Session(std::move(state));
}

Session::~Session() = default;
Session::Session(Session&& other) noexcept = default;
Session& Session::operator=(Session&& other) noexcept = default;

Result<std::string> Session::translate(Style style, std::string_view text, const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    std::string output;
    // On running text the old-fashioned style writes about a twentieth more than it reads,
    // the modern one about a quarter more: growing a long text's output by doubling would
    // copy it over again. Where that much is not free, the output grows as it can.
    if (text.size() >= kDefaultBufferSize) {
        const std::size_t more = style == Style::modern ? text.size() / 3 : text.size() / 8;
        const std::size_t expected = text.size() + more;
        if (expected < state_->run.services.memory.largestFreeBlock()) output.reserve(expected);
    }
    const Source source = sourceOf(text);
    // The text's own sink: a string that cannot grow is a shortage, not the caller's
    // exception.
    const Sink sink = [&output](const char* data, std::size_t size) {
        try {
            output.append(data, size);
        } catch (const std::bad_alloc&) {
            return ENOMEM;
        }
        return 0;
    };
    Status status = state_->streamed(style, source, sink, options, text.size());
    if (!status) return status.error();
    return output;
}

Status Session::translate(Style style, const Source& source, const Sink& sink,
                          const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    return state_->streamed(style, source, sink, options);
}

Status Session::translate(Style style, std::istream& input, std::ostream& output,
                          const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    const Source source = [&input](char* buffer, std::size_t size) -> std::ptrdiff_t {
        if (input.eof()) return 0;
        input.read(buffer, static_cast<std::streamsize>(size));
        if (input.bad() || (input.fail() && !input.eof())) return -EIO;
        return static_cast<std::ptrdiff_t>(input.gcount());
    };
    const Sink sink = [&output](const char* data, std::size_t size) {
        output.write(data, static_cast<std::streamsize>(size));
        return output ? 0 : EIO;
    };
    Status status = state_->streamed(style, source, sink, options);
    if (status) {
        output.flush();
        if (!output) return Error{ErrorCode::ioError, "-", EIO, systemReason(EIO)};
    }
    return status;
}

}  // namespace verbalix
