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

namespace verbalix {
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
    char buffer[8192];
    const std::string_view text = readProcFile("/proc/meminfo", buffer, sizeof buffer);
    constexpr std::string_view kKey = "MemAvailable:";
    const std::size_t at = text.find(kKey);
    if (at == std::string_view::npos) return kUnknown;
    const std::size_t kib = leadingNumber(text.substr(at + kKey.size()));
    return kib == kUnknown ? kUnknown : kib * 1024;
}

// Room left under a limit when `used` bytes count against it already.
std::size_t headroom(int resource, std::size_t used) {
    struct rlimit limit {};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnknown;
    const auto cap = static_cast<std::size_t>(limit.rlim_cur);
    return cap > used ? cap - used : 0;
}

}  // namespace

std::size_t SystemMemory::largestFreeBlock() {
    // /proc/self/statm: total program size and data+stack size, in pages.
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
    const std::size_t addressSpace = fields[0] * page;
    const std::size_t data = fields[5] * page;
    const std::size_t largest =
        std::min({memAvailable(), headroom(RLIMIT_AS, addressSpace), headroom(RLIMIT_DATA, data)});
    // Nothing known limits it: the allocation itself will tell.
    return largest == kUnknown ? std::numeric_limits<std::size_t>::max() / 2 : largest;
}

void* SystemMemory::allocate(std::size_t bytes) { return std::malloc(bytes); }

void SystemMemory::release(void* block) noexcept { std::free(block); }

}  // namespace verbalix
