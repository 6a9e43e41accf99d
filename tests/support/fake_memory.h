// SPDX-License-Identifier: MIT
// FakeMemory: a Memory that answers a chosen largest block and can refuse the k-th
// allocation, and that counts what is still held so tests can see every block released.
#pragma once

#include <cstddef>
#include <new>

#include "platform/memory.h"

namespace verbalix::test {

// The kit is built on the core's own names.
using namespace verbalix::detail;

class FakeMemory : public Memory {
public:
    explicit FakeMemory(std::size_t largest = std::size_t{1} << 30) : largest_(largest) {}

    void setLargestFreeBlock(std::size_t bytes) { largest_ = bytes; }
    // The k-th allocation (from 1) gets nullptr; 0 refuses none.
    void refuseAllocation(int k) { refuse_ = k; }

    int allocations() const { return allocations_; }
    int held() const { return held_; }

    std::size_t largestFreeBlock() override { return largest_; }
    void* allocate(std::size_t bytes) override {
        if (++allocations_ == refuse_) return nullptr;
        void* block = ::operator new(bytes, std::nothrow);
        if (block != nullptr) ++held_;
        return block;
    }
    void release(void* block) noexcept override {
        if (block == nullptr) return;
        --held_;
        ::operator delete(block);
    }

private:
    std::size_t largest_;
    int refuse_ = 0;
    int allocations_ = 0;
    int held_ = 0;
};

}  // namespace verbalix::test
