// SPDX-License-Identifier: MIT
// Heap memory as the translators see it: how much can be had in one piece, and the
// blocks for their tables. Behind an interface so that tests can refuse any block.
#pragma once

#include <cstddef>
#include <new>
#include <span>

namespace verbalix::detail {

class Memory {
public:
    virtual ~Memory() = default;
    // An estimate of the largest block that one allocation could get now.
    virtual std::size_t largestFreeBlock() = 0;
    // A block of at least `bytes` bytes, or nullptr when there is none.
    virtual void* allocate(std::size_t bytes) = 0;
    virtual void release(void* block) noexcept = 0;
};

// Estimates from MemAvailable and the process limits. Allocates with malloc: a block
// that cannot be had is the translator's own report, never the program's new-handler.
class SystemMemory : public Memory {
public:
    std::size_t largestFreeBlock() override;
    void* allocate(std::size_t bytes) override;
    void release(void* block) noexcept override;
};

// One heap block of `count` T's, released when it goes out of scope. ok() is false
// when the block could not be had; the T's are value-initialised.
template <class T>
class HeapBlock {
public:
    HeapBlock(Memory& memory, std::size_t count) : memory_(memory), count_(count) {
        void* block = memory.allocate(sizeof(T) * count);
        if (block != nullptr) {
            items_ = static_cast<T*>(block);
            for (std::size_t i = 0; i < count; ++i) new (items_ + i) T();
        }
    }
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;
    ~HeapBlock() {
        if (items_ == nullptr) return;
        for (std::size_t i = 0; i < count_; ++i) items_[i].~T();
        memory_.release(items_);
    }

    bool ok() const { return items_ != nullptr; }
    std::span<T> items() { return {items_, items_ == nullptr ? 0 : count_}; }

private:
    Memory& memory_;
    std::size_t count_;
    T* items_ = nullptr;
};

}  // namespace verbalix::detail
