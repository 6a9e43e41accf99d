// SPDX-License-Identifier: MIT
#include "web/browser_platform.h"

#include <emscripten/heap.h>
#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace verbalix::web {

// Serves the core's file and memory calls without a disk: reads advance through the attached
// input, writes append to the attached string, and blocks come from the heap. Call attach before
// reading or writing; it also rewinds the input and clears a cancellation. Failed file calls
// return a negated errno value.
void InMemoryFiles::attach(std::span<const std::uint8_t> input, std::string& output,
                           ProgressCallback progress, void* context) {
    input_ = input;
    read_ = 0;
    output_ = &output;
    progress_ = progress;
    context_ = context;
    cancelled_ = false;
}

int InMemoryFiles::openForReading(const std::string& /*path*/) { return -ENOENT; }

int InMemoryFiles::openForWriting(const std::string& /*path*/, int /*inputHandle*/,
                                  bool /*namedByUser*/) {
    return -EACCES;
}

long InMemoryFiles::read(int handle, char* buffer, std::size_t size) {
    if (handle != kInputHandle) return -EBADF;
    if (cancelled_) return -ECANCELED;
    // With 10 bytes of input and 8 already read, a request for 8 takes 2; the next takes 0, the
    // end of input.
    const std::size_t taken = std::min(size, input_.size() - read_);
    std::memcpy(buffer, input_.data() + read_, taken);
    read_ += taken;
    // Asked even after a read of 0 bytes. A refusal sticks: later reads fail without asking again,
    // until the next attach.
    if (progress_ != nullptr && !progress_(context_, read_, input_.size())) {
        cancelled_ = true;
        return -ECANCELED;
    }
    return static_cast<long>(taken);
}

long InMemoryFiles::write(int handle, const char* buffer, std::size_t size) {
    if (handle != kOutputHandle || output_ == nullptr) return -EBADF;
    output_->append(buffer, size);
    return static_cast<long>(size);
}

int InMemoryFiles::close(int handle) {
    return handle == kInputHandle || handle == kOutputHandle ? 0 : -EBADF;
}

std::size_t BrowserMemory::largestFreeBlock() {
    // Free space inside the heap, and the room the heap may still grow into.
    const std::size_t grown = emscripten_get_heap_size();
    const std::size_t limit = emscripten_get_heap_max();
    // The comparison keeps the unsigned subtraction from wrapping.
    return static_cast<std::size_t>(mallinfo().fordblks) + (limit > grown ? limit - grown : 0);
}

// Exhaustion gives a null pointer, not an exception.
void* BrowserMemory::allocate(std::size_t bytes) { return ::operator new(bytes, std::nothrow); }

void BrowserMemory::release(void* block) noexcept { ::operator delete(block); }

}  // namespace verbalix::web
