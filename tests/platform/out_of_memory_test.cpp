// SPDX-License-Identifier: MIT
#include "platform/out_of_memory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "platform/memory.h"

namespace verbalix::detail {
namespace {

[[noreturn]] void endForLackOfMemory() noexcept {
    exitForLackOfMemory("test", "Not enough memory");
}

// More than any machine has: the allocation fails at once.
constexpr std::size_t kTooMuch = SIZE_MAX / 4;

// Runs body with nothing above that could catch what it throws (the test framework
// would): std::terminate is called at once.
void runUncaught(void (*body)()) noexcept { body(); }

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedHeap = true;
#else
constexpr bool kSanitizedHeap = false;
#endif
#else
constexpr bool kSanitizedHeap = false;
#endif

TEST(ExitOnLackOfMemoryDeathTest, AnUncaughtBadAllocEndsWithTheMessageOnly) {
    EXPECT_EXIT(
        {
            exitOnLackOfMemory<endForLackOfMemory>();
            runUncaught([] { throw std::bad_alloc(); });
        },
        ::testing::ExitedWithCode(1), "^test: Not enough memory\n$");
}

TEST(ExitOnLackOfMemoryDeathTest, OtherUncaughtExceptionsStillAbortWithTheirName) {
    EXPECT_EXIT(
        {
            exitOnLackOfMemory<endForLackOfMemory>();
            runUncaught([] { throw std::runtime_error("other"); });
        },
        ::testing::KilledBySignal(SIGABRT), "std::runtime_error");
}

TEST(ExitOnLackOfMemoryDeathTest, AFailedNewEndsWithTheMessage) {
    if (kSanitizedHeap) GTEST_SKIP() << "the sanitizer's allocator reports a failed new itself";
    EXPECT_EXIT(
        {
            exitOnLackOfMemory<endForLackOfMemory>();
            static_cast<volatile char*>(::operator new(kTooMuch))[0] = 1;
        },
        ::testing::ExitedWithCode(1), "^test: Not enough memory\n$");
}

TEST(ExitOnLackOfMemoryDeathTest, MemoryAllocateStillAnswersNoBlock) {
    if (kSanitizedHeap) GTEST_SKIP() << "the sanitizer's allocator reports a failed malloc itself";
    // The translators meet a shortage as a failed memory test, not as the end.
    EXPECT_EXIT(
        {
            exitOnLackOfMemory<endForLackOfMemory>();
            SystemMemory memory;
            std::_Exit(memory.allocate(kTooMuch) == nullptr ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
}  // namespace verbalix::detail
