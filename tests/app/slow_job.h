// SPDX-License-Identifier: MIT
// What a test needs to watch a long job from inside: a file that is read only as fast as
// the test allows, and steps that run in turn from whichever event loop is spinning (the
// job's wait spins one of its own, so a test cannot simply wait after its click).
#pragma once

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/raw_files.h"

namespace verbalix::test {

// The kit is built on the core's own names.
using namespace verbalix::detail;

// The real files, but each read gives at most 4 KiB and waits until the test allows it.
class SlowFiles : public PosixRawFiles {
public:
    static constexpr std::size_t kChunk = 4096;

    long read(int handle, char* buffer, std::size_t size) override {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            allowed_.wait(lock, [this] { return open_ || reads_ > 0; });
            if (!open_) --reads_;
        }
        ++reads;
        return PosixRawFiles::read(handle, buffer, std::min(size, kChunk));
    }
    // Lets n more reads through.
    void allow(int n) {
        std::lock_guard<std::mutex> lock(mutex_);
        reads_ += n;
        allowed_.notify_all();
    }
    // Lets no read through until the next allow().
    void hold() {
        std::lock_guard<std::mutex> lock(mutex_);
        reads_ = 0;
        open_ = false;
    }
    // Lets every read through from now on.
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        allowed_.notify_all();
    }

    std::atomic<int> reads{0};  // reads that reached the file

private:
    std::mutex mutex_;
    std::condition_variable allowed_;
    int reads_ = 0;
    bool open_ = false;
};

// Each step is asked again and again (from a timer) until it answers true; then the next.
class Steps {
public:
    explicit Steps(std::deque<std::function<bool()>> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            while (!steps_.empty() && steps_.front()()) steps_.pop_front();
            if (steps_.empty()) timer_.stop();
        });
        timer_.start(5);
    }
    bool done() const { return steps_.empty(); }

private:
    std::deque<std::function<bool()>> steps_;
    QTimer timer_;
};

}  // namespace verbalix::test
