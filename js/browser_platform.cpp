// SPDX-License-Identifier: MIT
#include "js/browser_platform.h"

#include <emscripten/heap.h>
#include <malloc.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <new>

#include "library/session_state.h"

namespace verbalix::detail {
namespace web {

int NoFiles::openForReading(const std::string& /*path*/) { return -ENOENT; }

int NoFiles::openForWriting(const std::string& /*path*/, int /*inputHandle*/,
                            bool /*namedByUser*/) {
    return -EACCES;
}

long NoFiles::read(int /*handle*/, char* /*buffer*/, std::size_t /*size*/) { return -EBADF; }

long NoFiles::write(int /*handle*/, const char* /*buffer*/, std::size_t /*size*/) { return -EBADF; }

int NoFiles::close(int /*handle*/) { return -EBADF; }

std::size_t BrowserMemory::largestFreeBlock() {
    // Free space inside the heap, and the room the heap may still grow into.
    const std::size_t grown = emscripten_get_heap_size();
    const std::size_t limit = emscripten_get_heap_max();
    return static_cast<std::size_t>(mallinfo().fordblks) + (limit > grown ? limit - grown : 0);
}

void* BrowserMemory::allocate(std::size_t bytes) { return ::operator new(bytes, std::nothrow); }

void BrowserMemory::release(void* block) noexcept { ::operator delete(block); }

namespace {

// A page has no signals: nothing ever interrupts a wait, so stopOnSignal is never asked.
class BrowserPlatform : public SessionPlatform {
public:
    RawFiles& files() override { return files_; }
    Memory& memory() override { return memory_; }
    // The page's local time, as the C library of the module has it.
    Clock& clock() override { return clock_; }

private:
    NoFiles files_;
    BrowserMemory memory_;
    SystemClock clock_;
};

}  // namespace
}  // namespace web

// The library's signature; the browser has no signals to stop on.
std::unique_ptr<SessionPlatform> makeSessionPlatform(
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    std::function<bool()> /*stopOnSignal*/) noexcept {
    return std::unique_ptr<SessionPlatform>(new (std::nothrow) web::BrowserPlatform);
}

}  // namespace verbalix::detail
