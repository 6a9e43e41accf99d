// SPDX-License-Identifier: MIT
#include "platform/memory.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace verbalix::detail {
namespace {

constexpr std::size_t kUnknown = std::numeric_limits<std::size_t>::max();

// Reads a small /proc file into buffer; the text read, empty when it cannot be read.
std::string_view readProcFile(const char* path, char* buffer, std::size_t size) {
    const int handle = ::open(path, O_RDONLY | O_CLOEXEC);
    if (handle < 0) return {};
    std::size_t used = 0;
    while (used < size) {
        const ssize_t got = ::read(handle, buffer + used, size - used);
        if (got <= 0) break;
        used += static_cast<std::size_t>(got);
    }
    ::close(handle);
    return {buffer, used};
}

// The decimal number at the start of text (after blanks), or kUnknown.
std::size_t leadingNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    if (at == text.size() || text[at] < '0' || text[at] > '9') return kUnknown;
    std::size_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + static_cast<std::size_t>(text[at] - '0');
    }
    return value;
}

std::size_t memAvailable() {
    // MemAvailable is the third line: the first few hundred bytes hold it, and a small
    // buffer keeps the stack of a short run from growing by pages for it.
    char buffer[512];
    const std::string_view text = readProcFile("/proc/meminfo", buffer, sizeof buffer);
    constexpr std::string_view kKey = "MemAvailable:";
    const std::size_t at = text.find(kKey);
    if (at == std::string_view::npos) return kUnknown;
    const std::size_t kib = leadingNumber(text.substr(at + kKey.size()));
    return kib == kUnknown ? kUnknown : kib * 1024;
}

// The soft limit of resource in bytes, or kUnknown when there is none.
std::size_t softLimit(int resource) {
    struct rlimit limit {};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnknown;
    return static_cast<std::size_t>(limit.rlim_cur);
}

// Room left under cap when `used` bytes count against it already; kUnknown without a cap.
std::size_t headroom(std::size_t cap, std::size_t used) {
    if (cap == kUnknown) return kUnknown;
    return cap > used ? cap - used : 0;
}

}  // namespace

std::size_t SystemMemory::largestFreeBlock() {
    std::size_t largest = memAvailable();
    const std::size_t addressSpaceLimit = softLimit(RLIMIT_AS);
    const std::size_t dataLimit = softLimit(RLIMIT_DATA);
    // What the program uses counts only against a limit; without one (the usual case)
    // /proc/self/statm is not read.
    if (addressSpaceLimit != kUnknown || dataLimit != kUnknown) {
        // Total program size and data+stack size, in pages.
        char buffer[256];
        std::string_view statm = readProcFile("/proc/self/statm", buffer, sizeof buffer);
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        std::size_t fields[6] = {};
        for (std::size_t& field : fields) {
            field = leadingNumber(statm);
            if (field == kUnknown) {
                field = 0;
                break;
            }
            const std::size_t blank = statm.find(' ');
            statm = blank == std::string_view::npos ? std::string_view{} : statm.substr(blank + 1);
        }
        largest = std::min({largest, headroom(addressSpaceLimit, fields[0] * page),
                            headroom(dataLimit, fields[5] * page)});
    }
    // Nothing known limits it: the allocation itself will tell.
    return largest == kUnknown ? std::numeric_limits<std::size_t>::max() / 2 : largest;
}

void* SystemMemory::allocate(std::size_t bytes) { return std::malloc(bytes); }

void SystemMemory::release(void* block) noexcept { std::free(block); }

}  // namespace verbalix::detail
