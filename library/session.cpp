// SPDX-License-Identifier: MIT
// The C++ interface over the run state, the text-file layer and the translation job.
//
// A session's RunState lives as long as the session, so the random state, ioFailed and
// the paragraph state carry over between translations exactly as between the FILEs of
// one verbalix-cli run. Streams reach the text-file layer through the raw-file interface:
// a source and a sink get handles of their own beside the file descriptors.
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <istream>
#include <new>
#include <ostream>
#include <string>

#include "changes/change_finder.h"
#include "job/run_state.h"
#include "job/text_file.h"
#include "job/translation_job.h"
#include "job/user_side.h"
#include "modern/modern_translator.h"
#include "oldstyle/old_fashioned_translator.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/program_start.h"
#include "platform/raw_files.h"
#include "verbalix/verbalix.hpp"

namespace verbalix {
namespace {

struct ErrorRow {
    ErrorCode code;
    std::string_view text;  // as the translation job and verbalix-cli word it
};

constexpr std::array<ErrorRow, 6> kErrorTexts{{
    {ErrorCode::fileNotFound, "File not found"},
    {ErrorCode::cannotOpenOutput, "Cannot open output file"},
    {ErrorCode::notEnoughMemory, "Not enough memory"},
    {ErrorCode::ioError, "Input/Output error"},
    {ErrorCode::viewerNotFound,
     "WINWORD.EXE or WRITE.EXE or BREEZEW.EXE or NOTEPAD.EXE not found."},
    {ErrorCode::invalidArgument, "Invalid argument"},
}};

// The code of a message the job showed; a text not in the table is still a failure.
ErrorCode codeOfText(std::string_view text) {
    for (const ErrorRow& row : kErrorTexts) {
        if (row.text == text) return row.code;
    }
    return ErrorCode::ioError;
}

// strerror_r (GNU form): strerror may share one buffer between threads.
std::string reasonOf(int systemError) {
    if (systemError == 0) return {};
    char buffer[256];
    return strerror_r(systemError, buffer, sizeof buffer);
}

Error makeError(ErrorCode code, std::string path, int systemError) {
    return Error{code, std::move(path), systemError, reasonOf(systemError)};
}

const TranslationStyle* styleOf(Style style) {
    switch (style) {
        case Style::oldFashioned:
            return &oldFashionedStyle;
        case Style::modern:
            return &modernStyle;
    }
    return nullptr;
}

// Far above any descriptor the system hands out; a caller's descriptor up there is refused.
constexpr int kSourceHandle = INT_MAX - 1;
constexpr int kSinkHandle = INT_MAX;

bool validDescriptor(int fd) { return fd >= 0 && fd < kSourceHandle; }

// Files by path and descriptors as PosixRawFiles has them, plus one source and one sink.
// Descriptors that the caller lent are never closed.
class SessionFiles : public RawFiles {
public:
    int openForReading(const std::string& path) override { return posix_.openForReading(path); }
    int openForWriting(const std::string& path, int inputHandle, bool namedByUser) override {
        if (inputHandle == kSourceHandle) inputHandle = -1;
        return posix_.openForWriting(path, inputHandle, namedByUser);
    }

    long read(int handle, char* buffer, std::size_t size) override {
        if (handle != kSourceHandle) return posix_.read(handle, buffer, size);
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

    long write(int handle, const char* buffer, std::size_t size) override {
        if (handle != kSinkHandle) return posix_.write(handle, buffer, size);
        try {
            const int error = (*sink_)(buffer, size);
            if (error == 0) return static_cast<long>(size);
            return error > 0 ? -error : -EIO;
        } catch (...) {
            if (!thrown_) thrown_ = std::current_exception();
            return -EIO;
        }
    }

    int close(int handle) override {
        if (handle == kSourceHandle || handle == kSinkHandle || handle == lentInput_ ||
            handle == lentOutput_) {
            return 0;
        }
        return posix_.close(handle);
    }

    bool readWouldWait(int handle) override {
        return handle != kSourceHandle && posix_.readWouldWait(handle);
    }

    void lend(const Source* source, const Sink* sink) {
        source_ = source;
        sink_ = sink;
    }
    void lendDescriptors(int input, int output) {
        lentInput_ = input;
        lentOutput_ = output;
    }
    // The first exception of a source or sink since the last call, and forgets it.
    std::exception_ptr takeThrown() { return std::exchange(thrown_, nullptr); }

private:
    PosixRawFiles posix_;
    const Source* source_ = nullptr;
    const Sink* sink_ = nullptr;
    int lentInput_ = -1;
    int lentOutput_ = -1;
    std::exception_ptr thrown_;
};

// The system's estimate, looked up again only when it was small or is a while old: two
// /proc reads would cost more than translating a sentence. A block the heap then refuses
// still ends the translation as "Not enough memory".
class SessionMemory : public Memory {
public:
    std::size_t largestFreeBlock() override {
        const auto now = std::chrono::steady_clock::now();
        if (estimate_ < kPlenty || now - lookedUp_ > kKeepFor) {
            estimate_ = system_.largestFreeBlock();
            lookedUp_ = now;
        }
        return estimate_;
    }
    void* allocate(std::size_t bytes) override { return system_.allocate(bytes); }
    void release(void* block) noexcept override { system_.release(block); }

private:
    static constexpr std::size_t kPlenty = 64u << 20;
    static constexpr std::chrono::milliseconds kKeepFor{250};
    SystemMemory system_;
    std::size_t estimate_ = 0;
    std::chrono::steady_clock::time_point lookedUp_;
};

// The real local time, or the fixed one of the current translation.
class SessionClock : public Clock {
public:
    void use(const std::optional<ClockTime>& fixed) { fixed_ = fixed; }
    TimeOfDay timeOfDay() override {
        if (!fixed_) return system_.timeOfDay();
        return {fixed_->hour, fixed_->minute, fixed_->second, fixed_->hundredths};
    }

private:
    SystemClock system_;
    std::optional<ClockTime> fixed_;
};

// The user's side of every job: the input is given, the first failure is recorded, and
// the completion question, which comes only after a job that wrote a file, is answered No.
class JobUserSide : public UserSide {
public:
    JobUserSide(RunState& state, std::string input) : state_(state), input_(std::move(input)) {}

    std::string chooseInputFile(const FileDialogSettings&) override { return input_; }
    MessageBoxAnswer messageBox(std::string_view text, std::string_view, unsigned style) override {
        if ((style & kMbYesNo) == kMbYesNo) {
            written_ = state_.jobPath;
            return MessageBoxAnswer::no;
        }
        if (failure_.code == ErrorCode::none) {
            failure_ = makeError(codeOfText(text), state_.jobPath, state_.lastError);
            // "(Cannot allocate memory)" would only repeat the code.
            if (failure_.code == ErrorCode::notEnoughMemory) failure_.reason.clear();
            if (!state_.refusalReason.empty()) failure_.reason = state_.refusalReason;
        }
        return MessageBoxAnswer::ok;
    }
    void repaint() override {}
    void setWaitCursor() override {}
    void restoreCursor() override {}
    StartResult startProgram(const std::vector<std::string>&, int) override {
        return StartResult::otherFailure;
    }

    const Error& failure() const { return failure_; }
    const std::string& written() const { return written_; }

private:
    RunState& state_;
    std::string input_;
    Error failure_;
    std::string written_;
};

// The completion question answered Yes; the one failure it can show is recorded.
class ViewerUserSide : public UserSide {
public:
    explicit ViewerUserSide(std::string path) : path_(std::move(path)) {}

    std::string chooseInputFile(const FileDialogSettings&) override { return {}; }
    MessageBoxAnswer messageBox(std::string_view text, std::string_view, unsigned style) override {
        if ((style & kMbYesNo) == kMbYesNo) return MessageBoxAnswer::yes;
        failure_ = makeError(codeOfText(text), path_, 0);
        return MessageBoxAnswer::ok;
    }
    void repaint() override {}
    void setWaitCursor() override {}
    void restoreCursor() override {}
    StartResult startProgram(const std::vector<std::string>& argv, int showCommand) override {
        return verbalix::startProgram(argv, showCommand);
    }

    const Error& failure() const { return failure_; }

private:
    std::string path_;
    Error failure_;
};

// The code says it all; "(Invalid argument)" behind it would only repeat it.
Error invalidArgument() { return Error{ErrorCode::invalidArgument, {}, EINVAL, {}}; }

// The system would read a name only up to a NUL: another file than the one named.
bool holdsNul(const std::string& path) { return path.find('\0') != std::string::npos; }

}  // namespace

std::string_view errorText(ErrorCode code) noexcept {
    for (const ErrorRow& row : kErrorTexts) {
        if (row.code == code) return row.text;
    }
    return {};
}

namespace {

// The core's spans as the interface gives them.
static_assert(static_cast<int>(SpanKind::replaced) == static_cast<int>(ChangeKind::replaced) &&
              static_cast<int>(SpanKind::insertedWord) ==
                  static_cast<int>(ChangeKind::insertedWord) &&
              static_cast<int>(SpanKind::insertedLine) ==
                  static_cast<int>(ChangeKind::insertedLine));

void convertSpans(std::span<const ChangeSpan> spans, std::vector<Change>& changes) {
    changes.clear();
    for (const ChangeSpan& span : spans) {
        changes.push_back({span.outputOffset, span.outputLength, span.inputOffset, span.inputLength,
                           static_cast<ChangeKind>(span.kind)});
    }
}

}  // namespace

struct Session::State {
    explicit State(std::uint32_t seed)
        : run(Services{files, memory, clock}, RunOptions{kDefaultBufferSize, false, seed}) {}

    // From malloc: Session::create must come back empty-handed without an exception,
    // since a process short of memory may have none left for the exception either.
    static void* operator new(std::size_t size) {
        if (void* block = std::malloc(size)) return block;
        throw std::bad_alloc();
    }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        return std::malloc(size);
    }
    static void operator delete(void* block) noexcept { std::free(block); }

    // Holds the state for one call of the session; false while another call holds it (one
    // from a callback of the running call, or from another thread).
    class Call {
    public:
        explicit Call(State* state)
            : state_(state != nullptr && !state->busy.exchange(true, std::memory_order_acquire)
                         ? state
                         : nullptr),
              missing_(state == nullptr) {}
        ~Call() {
            if (state_ != nullptr) state_->busy.store(false, std::memory_order_release);
        }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

        explicit operator bool() const { return state_ != nullptr; }
        Error refusal() const {
            if (missing_) return invalidArgument();
            return Error{ErrorCode::invalidArgument, {}, EINVAL, "session in use"};
        }

    private:
        State* state_;
        bool missing_;
    };

    std::atomic<bool> busy{false};

    SessionFiles files;
    SessionMemory memory;
    SessionClock clock;
    RunState run;

    void prepare(const Options& options) {
        run.lineEnd = options.lineEnd == LineEnd::lf ? "\n" : "\r\n";
        clock.use(options.clock);
        run.lastError = 0;
    }

    // One job, as verbalix-cli runs it: the input is the file at inputPath unless
    // files.inputHandle says otherwise. Gives the path written by a file job.
    Result<std::string> job(const TranslationStyle& style, const std::string& inputPath,
                            const JobFiles& where) {
        files.lendDescriptors(where.inputHandle, where.outputHandle);
        JobUserSide user(run, inputPath);
        translationJob(style, user, run, where);
        files.lend(nullptr, nullptr);
        files.lendDescriptors(-1, -1);
        if (user.failure().code != ErrorCode::none) return user.failure();
        return user.written();
    }

    // A job whose output goes to sink with its changes; `where` names the input, source
    // stands behind kSourceHandle. The output reaches the text-file layer's sink as usual
    // and the change finder from there; a failure of sink shows at the next block.
    Status withChanges(const TranslationStyle& style, const std::string& inputPath, JobFiles where,
                       const Source* source, const ChangeSink& sink) {
        int sinkError = 0;
        std::exception_ptr sinkThrew;
        std::vector<Change> changes;
        ChangeFinder finder([&](std::string_view output, std::span<const ChangeSpan> spans) {
            if (sinkError != 0) return;
            try {
                convertSpans(spans, changes);
            } catch (const std::bad_alloc&) {
                sinkError = ENOMEM;
                return;
            }
            try {
                sinkError = sink(output, changes);
                if (sinkError < 0) sinkError = EIO;
            } catch (...) {
                sinkThrew = std::current_exception();
                sinkError = EIO;
            }
        });
        const Sink output = [&sinkError](const char*, std::size_t) { return sinkError; };
        files.lend(source, &output);
        where.outputHandle = kSinkHandle;
        run.lineOrigins = &finder;
        Result<std::string> done = job(style, inputPath, where);
        run.lineOrigins = nullptr;
        finder.finish();
        if (std::exception_ptr thrown = files.takeThrown()) std::rethrow_exception(thrown);
        if (sinkThrew) std::rethrow_exception(sinkThrew);
        if (!done) return done.error();
        // The finder's own shortage, or the sink's, is named by the code alone.
        if (finder.failed() || sinkError == ENOMEM) {
            return Error{ErrorCode::notEnoughMemory, "-", ENOMEM, {}};
        }
        if (sinkError != 0) return makeError(ErrorCode::ioError, "-", sinkError);
        return {};
    }

    Status streamed(Style style, const Source& source, const Sink& sink, const Options& options) {
        const TranslationStyle* chosen = styleOf(style);
        if (chosen == nullptr || !source || !sink) return invalidArgument();
        prepare(options);
        files.lend(&source, &sink);
        JobFiles where;
        where.inputHandle = kSourceHandle;
        where.outputHandle = kSinkHandle;
        Result<std::string> done = job(*chosen, {}, where);
        if (std::exception_ptr thrown = files.takeThrown()) std::rethrow_exception(thrown);
        if (!done) return done.error();
        return {};
    }
};

Session::Session(std::uint32_t seed) : state_(new State(seed)) {}
Session::Session(std::unique_ptr<State> state) noexcept : state_(std::move(state)) {}

std::optional<Session> Session::create(std::uint32_t seed) noexcept {
    std::unique_ptr<State> state(new (std::nothrow) State(seed));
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
    const Source source = [&text](char* buffer, std::size_t size) -> std::ptrdiff_t {
        const std::size_t taken = std::min(size, text.size());
        std::memcpy(buffer, text.data(), taken);
        text.remove_prefix(taken);
        return static_cast<std::ptrdiff_t>(taken);
    };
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
    Status status = state_->streamed(style, source, sink, options);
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
        if (!output) return makeError(ErrorCode::ioError, "-", EIO);
    }
    return status;
}

Status Session::translate(Style style, Descriptor input, Descriptor output,
                          const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    const TranslationStyle* chosen = styleOf(style);
    if (chosen == nullptr || !validDescriptor(input.fd) || !validDescriptor(output.fd)) {
        return invalidArgument();
    }
    state_->prepare(options);
    JobFiles where;
    where.inputHandle = input.fd;
    where.outputHandle = output.fd;
    Result<std::string> done = state_->job(*chosen, {}, where);
    if (!done) return done.error();
    return {};
}

Result<std::string> Session::translateFile(Style style, const std::string& inputPath,
                                           const std::string& outputPath, const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    const TranslationStyle* chosen = styleOf(style);
    if (chosen == nullptr || holdsNul(inputPath) || holdsNul(outputPath)) {
        return invalidArgument();
    }
    State& s = *state_;
    s.prepare(options);
    // An empty name would read as a cancelled file dialog: a silent success.
    if (inputPath.empty()) {
        s.run.jobPath.clear();
        return makeError(ErrorCode::fileNotFound, {}, ENOENT);
    }
    JobFiles where;
    where.outputPath = outputPath;
    return s.job(*chosen, inputPath, where);
}

Status Session::translateFile(Style style, const std::string& inputPath, Descriptor output,
                              const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    const TranslationStyle* chosen = styleOf(style);
    if (chosen == nullptr || !validDescriptor(output.fd) || holdsNul(inputPath)) {
        return invalidArgument();
    }
    State& s = *state_;
    s.prepare(options);
    if (inputPath.empty()) return makeError(ErrorCode::fileNotFound, {}, ENOENT);
    JobFiles where;
    where.outputHandle = output.fd;
    Result<std::string> done = s.job(*chosen, inputPath, where);
    if (!done) return done.error();
    return {};
}

Result<Translation> Session::translateWithChanges(Style style, std::string_view text,
                                                  const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    const TranslationStyle* chosen = styleOf(style);
    if (chosen == nullptr) return invalidArgument();
    Translation translation;
    const Source source = [&text](char* buffer, std::size_t size) -> std::ptrdiff_t {
        const std::size_t taken = std::min(size, text.size());
        std::memcpy(buffer, text.data(), taken);
        text.remove_prefix(taken);
        return static_cast<std::ptrdiff_t>(taken);
    };
    // As translate's own sink: a translation that cannot grow is a shortage.
    const ChangeSink sink = [&translation](std::string_view output,
                                           std::span<const Change> changes) {
        try {
            translation.text.append(output);
            translation.changes.insert(translation.changes.end(), changes.begin(), changes.end());
        } catch (const std::bad_alloc&) {
            return ENOMEM;
        }
        return 0;
    };
    state_->prepare(options);
    JobFiles where;
    where.inputHandle = kSourceHandle;
    Status status = state_->withChanges(*chosen, {}, where, &source, sink);
    if (!status) return status.error();
    return translation;
}

Status Session::translateWithChanges(Style style, Descriptor input, const ChangeSink& sink,
                                     const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    const TranslationStyle* chosen = styleOf(style);
    if (chosen == nullptr || !validDescriptor(input.fd) || !sink) return invalidArgument();
    state_->prepare(options);
    JobFiles where;
    where.inputHandle = input.fd;
    return state_->withChanges(*chosen, {}, where, nullptr, sink);
}

Status Session::translateFileWithChanges(Style style, const std::string& inputPath,
                                         const ChangeSink& sink, const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    const TranslationStyle* chosen = styleOf(style);
    if (chosen == nullptr || !sink || holdsNul(inputPath)) return invalidArgument();
    State& s = *state_;
    s.prepare(options);
    if (inputPath.empty()) return makeError(ErrorCode::fileNotFound, {}, ENOENT);
    return s.withChanges(*chosen, inputPath, JobFiles{}, nullptr, sink);
}

Status openInViewer(const std::string& path) {
    ViewerUserSide user(path);
    viewerLauncher(path, user);
    return user.failure();
}

}  // namespace verbalix
