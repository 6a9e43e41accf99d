// SPDX-License-Identifier: MIT
// What the core needs from the outside world, in a browser: no disk, the page's bytes as
// the one input and a growing buffer as the one output, the heap of the WebAssembly
// module, and the clock of the page or a fixed time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/raw_files.h"
#include "text/random_source.h"

namespace verbalix::web {

// Asked after every piece of input is read: bytes read so far and in all. Returning
// false stops the translation there, as a failed read would (ECANCELED).
using ProgressCallback = bool (*)(void* context, std::size_t done, std::size_t total);

// One input and one output in memory, under the handles kInputHandle and kOutputHandle.
// Nothing can be opened by name: the browser gives the page bytes, not paths.
class InMemoryFiles : public RawFiles {
public:
    static constexpr int kInputHandle = 0;
    static constexpr int kOutputHandle = 1;

    // Reads come from input, writes go to the end of output; both must outlive the use.
    void attach(std::span<const std::uint8_t> input, std::string& output,
                ProgressCallback progress = nullptr, void* context = nullptr);
    bool cancelled() const { return cancelled_; }

    int openForReading(const std::string& path) override;
    int openForWriting(const std::string& path, int inputHandle, bool namedByUser) override;
    long read(int handle, char* buffer, std::size_t size) override;
    long write(int handle, const char* buffer, std::size_t size) override;
    int close(int handle) override;

private:
    std::span<const std::uint8_t> input_;
    std::size_t read_ = 0;
    std::string* output_ = nullptr;
    ProgressCallback progress_ = nullptr;
    void* context_ = nullptr;
    bool cancelled_ = false;
};

// The module's heap: what it holds free now plus what it may still grow by.
class BrowserMemory : public Memory {
public:
    std::size_t largestFreeBlock() override;
    void* allocate(std::size_t bytes) override;
    void release(void* block) noexcept override;
};

// The page's local time, or a fixed time of day when one is set.
class SettableClock : public Clock {
public:
    void setFixed(std::optional<TimeOfDay> time) { fixed_ = time; }
    TimeOfDay timeOfDay() override { return fixed_ ? *fixed_ : system_.timeOfDay(); }

private:
    SystemClock system_;
    std::optional<TimeOfDay> fixed_;
};

}  // namespace verbalix::web
