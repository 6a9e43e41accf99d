// SPDX-License-Identifier: MIT
// Inside a Session: its run state, the services it runs on, and one translation as a job
// of the core. Shared by the library's sources; never installed.
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "io/run_state.h"
#include "job/job_outcome.h"
#include "job/translation_job.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/raw_files.h"
#include "verbalix/verbalix.hpp"

namespace verbalix::detail {

// The services of the platform a session runs on, besides its own sources and sinks:
// files by name and descriptor, memory, and the local time. Exactly one source file of a
// build defines makeSessionPlatform: library/session_posix.cpp, or the browser build's
// platform.
class SessionPlatform {
public:
    virtual ~SessionPlatform() = default;
    virtual RawFiles& files() = 0;
    virtual Memory& memory() = 0;
    virtual Clock& clock() = 0;
};

// stopOnSignal as PosixRawFiles takes it; nullptr when there is no memory.
std::unique_ptr<SessionPlatform> makeSessionPlatform(std::function<bool()> stopOnSignal) noexcept;

// Far above any descriptor the system hands out; a caller's descriptor up there is refused.
inline constexpr int kSourceHandle = INT_MAX - 1;
inline constexpr int kSinkHandle = INT_MAX;

// The platform's files, plus one source and one sink of the caller's under handles of
// their own. Descriptors that the caller lent are never closed.
class SessionFiles : public RawFiles {
public:
    explicit SessionFiles(RawFiles& platform) : platform_(platform) {}

    int openForReading(const std::string& path) override;
    int openForWriting(const std::string& path, int inputHandle, bool namedByUser) override;
    long read(int handle, char* buffer, std::size_t size) override;
    long write(int handle, const char* buffer, std::size_t size) override;
    int close(int handle) override;
    bool readWouldWait(int handle) override;
    std::optional<std::uint64_t> sizeOf(int handle) override;
    int removeOutput(const std::string& path, int handle) override;

    // The source (of sourceSize bytes, when known) and sink of the next translation.
    void lend(const Source* source, const Sink* sink,
              std::optional<std::uint64_t> sourceSize = std::nullopt);
    void lendDescriptors(int input, int output);
    // The first exception of a source or sink since the last call, and forgets it.
    std::exception_ptr takeThrown() { return std::exchange(thrown_, nullptr); }

private:
    RawFiles& platform_;
    const Source* source_ = nullptr;
    const Sink* sink_ = nullptr;
    std::optional<std::uint64_t> sourceSize_;
    int lentInput_ = -1;
    int lentOutput_ = -1;
    std::exception_ptr thrown_;
};

// The caller's progress callback as the core's job watch.
class ProgressWatch : public JobWatch {
public:
    explicit ProgressWatch(const ProgressCallback& callback) : callback_(callback) {}

    bool goOn(std::uint64_t done, std::optional<std::uint64_t> total) override {
        progress_ = Progress{done, total};
        return ask();
    }
    // A signal interrupted a wait: the callback is asked again, with the progress so far.
    bool stopOnSignal() { return !ask(); }
    std::exception_ptr thrown() const { return thrown_; }

private:
    bool ask();

    const ProgressCallback& callback_;
    Progress progress_;
    std::exception_ptr thrown_;
};

}  // namespace verbalix::detail

namespace verbalix {

struct Session::State {
    State(std::uint32_t seed, std::unique_ptr<detail::SessionPlatform> services);
    // A new state in a block of malloc's; nullptr when there is no memory.
    static State* make(std::uint32_t seed) noexcept;
    static void operator delete(void* block) noexcept { std::free(block); }

    // Holds the state for one call of the session; false while another call holds it (one
    // from a callback of the running call, or from another thread), or without a state.
    class Call {
    public:
        explicit Call(State* state);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;
        explicit operator bool() const { return state_ != nullptr; }
        Error refusal() const;

    private:
        State* state_;
        bool missing_;
    };

    std::atomic<bool> busy{false};
    std::unique_ptr<detail::SessionPlatform> platform;
    detail::SessionFiles files;
    detail::SettableClock clock;  // the platform's, or the options' fixed time
    detail::RunState run;
    // The running translation's watch, while there is one.
    detail::ProgressWatch* watch = nullptr;

    // One job of the core with these options, which are checked first; gives the path
    // written by a file job.
    Result<std::string> job(Style style, const detail::JobFiles& where, const Options& options);
    // A job whose output goes to sink with its changes; where names the input, and source
    // (of sourceSize bytes, when known) stands behind kSourceHandle.
    Status withChanges(Style style, detail::JobFiles where, const Source* source,
                       std::optional<std::uint64_t> sourceSize, const ChangeSink& sink,
                       const Options& options);
    // A job between the caller's source and sink.
    Status streamed(Style style, const Source& source, const Sink& sink, const Options& options,
                    std::optional<std::uint64_t> sourceSize = std::nullopt);
};

}  // namespace verbalix

namespace verbalix::detail {

// A failure the core never sees: a misused call. reason may be empty.
Error invalidArgument(std::string reason = {});

// A source that gives text from its front, consuming what it gives.
Source sourceOf(std::string_view& text);

// A descriptor that the caller may lend: not one of the session's own handles.
inline bool validDescriptor(int fd) { return fd >= 0 && fd < kSourceHandle; }

// The system would read a name only up to a NUL: another file than the one named.
inline bool holdsNul(const std::string& path) { return path.find('\0') != std::string::npos; }

}  // namespace verbalix::detail
