// SPDX-License-Identifier: MIT
// KeyStartCandidates: the positions of a text where one of up to 64 short keys may begin,
// sixty-four positions per step.
//
// The keys are shared out among eight buckets. For each of a key's four places, two tables
// of sixteen bytes give, for the low and for the high half of a byte, the buckets that
// have a key with such a character there (every bucket of a shorter key takes any
// character past its end). A position may begin a key of bucket b only where bit b is set
// for all four characters from it in both halves; one byte shuffle per table looks up
// thirty-two positions at once. A key that begins at a position always makes it a
// candidate, so a caller that tests every candidate exactly finds every key; the buckets
// only decide how many other positions it tests as well.
//
// The byte shuffle of 32 bytes needs AVX2, which the baseline x86-64 target lacks:
// available() asks the C library, and callers take another path where it says no. A
// WebAssembly build with SIMD (-msimd128) looks up sixteen positions per shuffle instead;
// the engine that loads such a module has the instructions, so there it always says yes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__x86_64__) || defined(__i386__)
#define VERBALIX_KEY_CANDIDATES 1
#include <immintrin.h>
// clang cannot read glibc 2.36's header as C++ (it spells bool _Bool).
#if !defined(__clang__)
#include <sys/platform/x86.h>
#endif
#define VERBALIX_AVX2 [[gnu::target("avx2")]]
#elif defined(__wasm_simd128__)
#define VERBALIX_KEY_CANDIDATES 1
#include <wasm_simd128.h>
// The callers' mark for code that needs AVX2: nothing to switch on here.
#define VERBALIX_AVX2
#else
#define VERBALIX_KEY_CANDIDATES 0
#define VERBALIX_AVX2
#endif

namespace verbalix::detail {

namespace key_start_detail {

// Bytes in English prose, roughly, per thousand: only which keys share a bucket
// depends on it.
constexpr int typicalShare(int c) {
    constexpr std::string_view kLetters = "etaoinshrdlcumwfgypbvkjxqz";
    constexpr int kLetterShares[] = {127, 91, 82, 75, 70, 67, 63, 61, 60, 43, 40, 28, 28,
                                     24,  24, 22, 20, 20, 19, 15, 10, 8,  2,  2,  1,  1};
    if (c == ' ') return 190;
    if (c == '.' || c == ',') return 10;
    const int lower = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    const std::size_t letter = kLetters.find(static_cast<char>(lower));
    if (c < 128 && letter != std::string_view::npos) {
        return lower == c ? kLetterShares[letter] : 1 + kLetterShares[letter] / 20;
    }
    return c > ' ' && c < 127 ? 2 : 0;
}

inline constexpr std::array<int, 256> kShares = [] {
    std::array<int, 256> shares{};
    for (int c = 0; c < 256; ++c) shares[static_cast<std::size_t>(c)] = typicalShare(c);
    return shares;
}();
inline constexpr int kAllShares = [] {
    int all = 0;
    for (const int s : kShares) all += s;
    return all;
}();

}  // namespace key_start_detail

class KeyStartCandidates {
public:
    static constexpr int kKey = 4;
    static constexpr int kBuckets = 8;
    // startsIn64() reads this many bytes from where it starts.
    static constexpr int kReach = 64 + kKey - 1 + 31;

    // Empty keys begin nowhere.
    template <std::size_t N>
    constexpr explicit KeyStartCandidates(const std::array<std::string_view, N>& keys) {
        std::array<std::array<std::uint16_t, kKey>, kBuckets> lows{};
        std::array<std::array<std::uint16_t, kKey>, kBuckets> highs{};
        // Short keys first: they let every character through past their end and do least
        // harm in a bucket of their own.
        for (std::size_t length = 1; length <= kKey; ++length) {
            for (const std::string_view key : keys) {
                if (std::min<std::size_t>(key.size(), kKey) != length) continue;
                int best = 0;
                double bestCost = 0;
                for (int b = 0; b < kBuckets; ++b) {
                    const double cost =
                        shareWith(lows[b], highs[b], key) - share(lows[b], highs[b]);
                    if (b == 0 || cost < bestCost) {
                        best = b;
                        bestCost = cost;
                    }
                }
                add(lows[best], highs[best], key);
            }
        }
        for (int b = 0; b < kBuckets; ++b) {
            for (int i = 0; i < kKey; ++i) {
                for (int n = 0; n < 16; ++n) {
                    if ((lows[b][i] >> n) & 1) low_[i][n] |= static_cast<std::uint8_t>(1 << b);
                    if ((highs[b][i] >> n) & 1) high_[i][n] |= static_cast<std::uint8_t>(1 << b);
                }
            }
        }
    }

    // Whether this processor can run startsIn64(), as glibc's loader found out already:
    // __builtin_cpu_supports links libgcc's own probe, which runs at every start, and its
    // CPUID instructions each leave a virtual machine for microseconds.
    static bool available() {
#if defined(__wasm_simd128__)
        return true;
#elif VERBALIX_KEY_CANDIDATES && !defined(__clang__)
        return CPU_FEATURE_ACTIVE(AVX2);
#elif VERBALIX_KEY_CANDIDATES
        return __builtin_cpu_supports("avx2");
#else
        return false;
#endif
    }

    // What startsIn64() tells of the one position `at`, taken one character at a time.
    constexpr bool mayBegin(const unsigned char* at) const {
        unsigned buckets = 0xFF;
        for (int i = 0; i < kKey; ++i) buckets &= low_[i][at[i] & 15] & high_[i][at[i] >> 4];
        return buckets != 0;
    }

#if defined(__wasm_simd128__)
    // Bit j set when position j of the 64 from `text` may begin a key; reads kReach bytes
    // at most (67 here). Each place's two tables are loaded once for the four quarters.
    std::uint64_t startsIn64(const char* text) const {
        const v128_t nibble = wasm_i8x16_splat(0x0F);
        std::array<v128_t, 4> buckets;
        buckets.fill(wasm_i8x16_splat(-1));
        for (int i = 0; i < kKey; ++i) {
            const v128_t low = wasm_v128_load(low_[i].data());
            const v128_t high = wasm_v128_load(high_[i].data());
            for (int q = 0; q < 4; ++q) {
                const v128_t v = wasm_v128_load(text + 16 * q + i);
                buckets[q] = wasm_v128_and(
                    buckets[q], wasm_v128_and(wasm_i8x16_swizzle(low, wasm_v128_and(v, nibble)),
                                              wasm_i8x16_swizzle(high, wasm_u8x16_shr(v, 4))));
            }
        }
        std::uint64_t none = 0;
        for (int q = 0; q < 4; ++q) {
            none |=
                std::uint64_t{wasm_i8x16_bitmask(wasm_i8x16_eq(buckets[q], wasm_i8x16_splat(0)))}
                << (16 * q);
        }
        return ~none;
    }
#elif VERBALIX_KEY_CANDIDATES
    // Bit j set when position j of the 64 from `text` may begin a key; reads kReach bytes.
    VERBALIX_AVX2 std::uint64_t startsIn64(const char* text) const {
        return block(text) | block(text + 32) << 32;
    }
#endif

private:
    using NibbleSets = std::array<std::uint16_t, kKey>;

    // The share of positions that a bucket with these nibble sets lets through.
    static constexpr double share(const NibbleSets& lows, const NibbleSets& highs) {
        double all = 1;
        for (int i = 0; i < kKey; ++i) {
            int passed = 0;
            for (int high = 0; high < 16; ++high) {
                if (((highs[i] >> high) & 1) == 0) continue;
                for (int low = 0; low < 16; ++low) {
                    const int share = high * 16 + low;
                    if ((lows[i] >> low) & 1)
                        passed += key_start_detail::kShares[static_cast<std::size_t>(share)];
                }
            }
            all *= static_cast<double>(passed) / key_start_detail::kAllShares;
        }
        return all;
    }

    static constexpr void add(NibbleSets& lows, NibbleSets& highs, std::string_view key) {
        for (int i = 0; i < kKey; ++i) {
            if (i < static_cast<int>(key.size())) {
                const auto c = static_cast<unsigned char>(key[static_cast<std::size_t>(i)]);
                lows[i] |= static_cast<std::uint16_t>(1u << (c & 15));
                highs[i] |= static_cast<std::uint16_t>(1u << (c >> 4));
            } else {
                lows[i] = 0xFFFF;
                highs[i] = 0xFFFF;
            }
        }
    }

    static constexpr double shareWith(NibbleSets lows, NibbleSets highs, std::string_view key) {
        add(lows, highs, key);
        return share(lows, highs);
    }

#if VERBALIX_KEY_CANDIDATES && !defined(__wasm_simd128__)
    // Thirty-two positions from text.
    VERBALIX_AVX2 std::uint64_t block(const char* text) const {
        const __m256i nibble = _mm256_set1_epi8(0x0F);
        __m256i buckets = _mm256_set1_epi8(static_cast<char>(0xFF));
        for (int i = 0; i < kKey; ++i) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
            const __m256i low = _mm256_shuffle_epi8(table(low_[i]), _mm256_and_si256(v, nibble));
            const __m256i high = _mm256_shuffle_epi8(
                table(high_[i]), _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
            buckets = _mm256_and_si256(buckets, _mm256_and_si256(low, high));
        }
        const auto none = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(buckets, _mm256_setzero_si256())));
        return ~none;
    }

    // The table in both halves: the shuffle looks up each half's bytes in its own half.
    VERBALIX_AVX2 static __m256i table(const std::array<std::uint8_t, 16>& t) {
        return _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data())));
    }
#endif

    // low_[i][n]: the buckets with a key whose character at place i has low half n (or
    // that is shorter than i + 1); high_ the same for the high half.
    std::array<std::array<std::uint8_t, 16>, kKey> low_{};
    std::array<std::array<std::uint8_t, 16>, kKey> high_{};
};

}  // namespace verbalix::detail
