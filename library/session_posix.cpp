// SPDX-License-Identifier: MIT
// The members of the C++ interface that need a POSIX system: files by path, open
// descriptors and the viewer programs, and the platform that sessions run on there.
#include <chrono>
#include <memory>
#include <new>
#include <string>

#include "job/translation_job.h"
#include "job/user_side.h"
#include "library/session_state.h"
#include "platform/memory.h"
#include "platform/program_start.h"
#include "platform/raw_files.h"

namespace verbalix {

using namespace detail;

namespace {

// The system's estimate, looked up again only when it was small or is a while old: two
// /proc reads would cost more than translating a sentence. A block the heap then refuses
// still ends the translation as "Not enough memory".
class CachedSystemMemory : public Memory {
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

class PosixSessionPlatform : public SessionPlatform {
public:
    explicit PosixSessionPlatform(std::function<bool()> stopOnSignal)
        : files_(std::move(stopOnSignal)) {}
    RawFiles& files() override { return files_; }
    Memory& memory() override { return memory_; }
    Clock& clock() override { return clock_; }

private:
    PosixRawFiles files_;
    CachedSystemMemory memory_;
    SystemClock clock_;
};

// The completion question's Yes: only the viewer programs are started.
class ViewerUserSide : public UserSide {
public:
    std::string chooseInputFile(const FileDialogSettings&) override { return {}; }
    MessageBoxAnswer messageBox(std::string_view, std::string_view, unsigned) override {
        return MessageBoxAnswer::yes;
    }
    void repaint() override {}
    void setWaitCursor() override {}
    void restoreCursor() override {}
    StartResult startProgram(const std::vector<std::string>& argv, int showCommand) override {
        return verbalix::detail::startProgram(argv, showCommand);
    }
};

}  // namespace

std::unique_ptr<SessionPlatform> detail::makeSessionPlatform(
    std::function<bool()> stopOnSignal) noexcept {
    return std::unique_ptr<SessionPlatform>(new (std::nothrow)
                                                PosixSessionPlatform(std::move(stopOnSignal)));
}

Status Session::translate(Style style, Descriptor input, Descriptor output,
                          const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    if (!validDescriptor(input.fd) || !validDescriptor(output.fd)) return invalidArgument();
    JobFiles where;
    where.inputHandle = input.fd;
    where.outputHandle = output.fd;
    Result<std::string> done = state_->job(style, where, options);
    if (!done) return done.error();
    return {};
}

Result<std::string> Session::translateFile(Style style, const std::string& inputPath,
                                           const std::string& outputPath, const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    if (holdsNul(inputPath) || holdsNul(outputPath)) return invalidArgument();
    JobFiles where;
    where.inputPath = inputPath;
    where.outputPath = outputPath;
    return state_->job(style, where, options);
}

Status Session::translateFile(Style style, const std::string& inputPath, Descriptor output,
                              const Options& options) {
    const State::Call call(state_.get());
    if (!call) return call.refusal();
    if (!validDescriptor(output.fd) || holdsNul(inputPath)) return invalidArgument();
    JobFiles where;
    where.inputPath = inputPath;
    where.outputHandle = output.fd;
    Result<std::string> done = state_->job(style, where, options);
    if (!done) return done.error();
    return {};
}

Status openInViewer(const std::string& path) {
    ViewerUserSide user;
    if (launchViewer(path, user) == Outcome::ok) return {};
    return Error{ErrorCode::viewerNotFound, path, 0, {}};
}

}  // namespace verbalix
