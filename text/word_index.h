// SPDX-License-Identifier: MIT
// WordIndex: a hash index over the keys of a word list that answers, for any word, the
// row that a binary search over the upper-cased keys answers for it, without the search.
//
// The index is built at compile time from the list's rows. For each distinct upper-cased
// key it stores the result of that binary search for the key (fixed midpoints, a fixed
// tie-break), so where a key occurs twice the index gives the row the search hits (DEAF
// row 43, MUTE row 168 in the modern list), and a key the search would miss in an
// unsorted list gives 0 here too. A word equal to no key gives 0, as the search does: it
// only ever returns an entry whose key equals the word.
//
// A few marked words can be named besides the keys (a caller's special words): a lookup
// gives their mark with the row, so a word that is neither key nor marked word costs its
// caller one test. A marked word that is no key gets an entry of its own with row 0.
//
// Every entry sits in the one slot that its hash and its bucket's displacement name
// (hash and displace: the top bits of one product name a bucket, the bits below them a
// slot, which the bucket's displacement moves to one no other entry holds; the buckets
// with the most entries are placed first). A slot holds its entry's folded characters,
// row and mark in 16 bytes, so a lookup reads one displacement and one slot and compares
// once, with no loop and no branch on the data. A word is given as it stands in the line;
// case does not matter. 512 slots (8 KiB) and 256 displacements hold either word list at
// under half full; a list that cannot be placed fails built() at compile time.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/characters.h"

namespace verbalix::detail {

// The keys of a word list's rows (anything with a `key` text), in row order: what
// WordIndex is built from.
template <class Row, std::size_t N>
constexpr std::array<std::string_view, N> keysOf(const std::array<Row, N>& rows) {
    std::array<std::string_view, N> keys{};
    for (std::size_t i = 0; i < N; ++i) keys[i] = rows[i].key;
    return keys;
}

template <std::size_t N, std::size_t MaxKeyLength, std::size_t Slots, std::size_t Marks>
class WordIndex;

// What a lookup found: the row (0 when the word is no key) and the mark of a marked word
// (0 for any other word). Zero as a whole for the common word, which is neither.
class WordFound {
public:
    static constexpr int kRowBits = 12;
    static constexpr int kMarkBits = 4;

    constexpr WordFound() = default;

    constexpr int row() const { return bits_ & ((1 << kRowBits) - 1); }
    constexpr int mark() const { return bits_ >> kRowBits; }
    constexpr bool any() const { return bits_ != 0; }
    friend constexpr bool operator==(WordFound, WordFound) = default;

private:
    template <std::size_t N, std::size_t MaxKeyLength, std::size_t Slots, std::size_t Marks>
    friend class WordIndex;

    constexpr WordFound(int row, int mark)
        : bits_(static_cast<std::uint16_t>(row | (mark << kRowBits))) {}
    static constexpr WordFound fromBits(std::uint64_t bits) {
        WordFound found;
        found.bits_ = static_cast<std::uint16_t>(bits);
        return found;
    }
    constexpr std::uint16_t bits() const { return bits_; }

    std::uint16_t bits_ = 0;
};

template <std::size_t N, std::size_t MaxKeyLength, std::size_t Slots = 512, std::size_t Marks = 0>
class WordIndex {
    static constexpr std::size_t kEntries = N + Marks;
    static_assert((Slots & (Slots - 1)) == 0 && Slots >= 2 * kEntries);
    static_assert(N < (1u << WordFound::kRowBits) && Marks < (1u << WordFound::kMarkBits));
    static_assert(MaxKeyLength <= 13, "a slot holds 13 characters, a zero byte and the row");

public:
    // keys[i] is the key of row i + 1, in any case; compared upper-cased. marked[m] is
    // the word of mark m + 1.
    constexpr explicit WordIndex(const std::array<std::string_view, N>& keys,
                                 const std::array<std::string_view, Marks>& marked = {}) {
        // Kept cheap enough for the compilers' default limits on constant evaluation.
        for (std::size_t i = 0; i < kEntries; ++i) {
            const std::string_view text = i < N ? keys[i] : marked[i - N];
            if (text.empty() || text.size() > MaxKeyLength) {
                built_ = false;
                return;
            }
            length_[i + 1] = static_cast<std::uint8_t>(text.size());
            for (std::size_t j = 0; j < text.size(); ++j) {
                upper_[i + 1][j] =
                    static_cast<char>(upperCaseLetter(static_cast<unsigned char>(text[j])));
            }
        }
        std::array<bool, 256> used{};
        for (std::size_t i = 1; i <= kEntries; ++i) {
            for (char c : keyOf(i)) used[static_cast<unsigned char>(c)] = true;
            foldsExactly_ =
                foldsExactly_ && folded(static_cast<unsigned char>(keyOf(i).back())) != 0;
        }
        for (int c = 0; c < 256; ++c) {
            if (used[static_cast<std::size_t>(c)]) {
                foldsExactly_ = foldsExactly_ && foldsLikeUpperCase(static_cast<unsigned char>(c));
            }
        }
        // One entry per distinct key: a repeated key keeps the row found for its first
        // entry, which the search also gives for the repeat, and takes a marked word's mark.
        std::array<std::uint16_t, kEntries + 1> found{};
        std::array<bool, kEntries + 1> distinct{};
        for (std::size_t i = 0; i < kEntries && built_; ++i) {
            std::size_t held = 0;
            for (std::size_t e = 1; e <= i && held == 0; ++e) {
                if (distinct[e] && keyOf(e) == keyOf(i + 1)) held = e;
            }
            if (held != 0) {
                if (i >= N) {
                    const int row = WordFound::fromBits(found[held]).row();
                    found[held] = WordFound(row, static_cast<int>(i - N + 1)).bits();
                }
                continue;
            }
            const int row = i < N ? searchedEntry(keyOf(i + 1)) : 0;
            const int mark = i < N ? 0 : static_cast<int>(i - N + 1);
            found[i + 1] = WordFound(row, mark).bits();
            distinct[i + 1] = true;
        }
        built_ = built_ && placeAll(distinct);
        for (std::size_t slot = 0; slot < Slots && built_; ++slot) {
            const std::uint16_t entry = entries_[slot];
            if (entry == 0) continue;
            const Folded key = foldText(keyOf(entry));
            slots_[slot] = {key.low, key.high | (std::uint64_t{found[entry]} << kFoundShift)};
        }
    }

    // False when a key is empty or too long, or the keys could not all be placed.
    constexpr bool built() const { return built_; }

    // On every byte of every key, clearing bit 5 tells word characters apart exactly as
    // upper-casing does, and no key ends in a byte it makes zero (the bytes after a word
    // are compared as zeros), so findScanned() agrees with find().
    constexpr bool foldsExactly() const { return foldsExactly_; }

    // The row and mark for any word: the row is the entry number the binary search over
    // all N keys gives for upperCaseText(word), or 0.
    constexpr WordFound lookUp(std::string_view word) const {
        if (word.empty() || word.size() > MaxKeyLength) return {};
        const std::size_t slot = slotOf(foldText(word));
        const std::uint16_t entry = entries_[slot];
        if (entry != 0 && equalsUpperCased(entry, word)) {
            return WordFound::fromBits(slots_[slot].high >> kFoundShift);
        }
        return {};
    }
    constexpr int find(std::string_view word) const { return lookUp(word).row(); }
    constexpr int markOf(std::string_view word) const { return lookUp(word).mark(); }

    // lookUp() for `length` word characters (letters and apostrophes only) at `word`,
    // with 16 bytes readable from there: the characters are compared in place, as two
    // 8-byte numbers.
    WordFound lookUpScanned(const char* word, int length) const {
        const Folded w = foldScanned(word, length);
        const Slot& a = slots_[slotOf(w)];
        // Where the characters match, what differs is the slot's found bits, at the top.
        // A word longer than any key keeps one character more, in a byte that is zero in
        // every slot; an empty slot, all zero, matches only the empty word and finds
        // nothing. The word's key can only sit in this slot.
        const std::uint64_t high = a.high ^ w.high;
        const std::uint64_t off = (a.low ^ w.low) | (high << kFoundBitCount);
        return WordFound::fromBits((off == 0 ? high : 0) >> kFoundShift);
    }
    int findScanned(const char* word, int length) const {
        return lookUpScanned(word, length).row();
    }

private:
    // Characters 1..8 folded in `low`; in `high` characters 9..13 (bytes 0..4), a zero
    // byte and the entry's WordFound bits (bytes 6..7).
    struct Slot {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
    };
    struct Folded {
        std::uint64_t low = 0;
        std::uint64_t high = 0;  // characters 9..14
    };

    static constexpr int kFoundBitCount = 16;
    static constexpr int kFoundShift = 64 - kFoundBitCount;

    static constexpr std::uint32_t folded(unsigned char c) { return c & 0xDFu; }

    // For a word of n characters (n up to MaxKeyLength + 1): the masks that keep its
    // bytes of each number and clear bit 5 of each.
    static constexpr std::array<std::uint64_t, MaxKeyLength + 2> foldedBytes(std::size_t first) {
        std::array<std::uint64_t, MaxKeyLength + 2> masks{};
        for (std::size_t n = 0; n < masks.size(); ++n) {
            for (std::size_t j = first; j < first + 8 && j < n; ++j) {
                masks[n] |= std::uint64_t{0xDF} << (8 * (j - first));
            }
        }
        return masks;
    }
    static constexpr std::array<std::uint64_t, MaxKeyLength + 2> kFoldedLow = foldedBytes(0);
    static constexpr std::array<std::uint64_t, MaxKeyLength + 2> kFoldedHigh = foldedBytes(8);

    // A word longer than any key keeps its first MaxKeyLength + 1 characters: longer
    // than any key still.
    static Folded foldScanned(const char* word, int length) {
        std::uint64_t low;
        std::uint64_t high;
        std::memcpy(&low, word, sizeof low);
        std::memcpy(&high, word + 8, sizeof high);
        // The masks come from a table: a test of the length here mispredicted at every
        // change between words shorter and longer than eight characters.
        // Unsigned, a negative length counts as long and cannot reach past the tables.
        const auto kept = static_cast<std::size_t>(
            static_cast<unsigned>(length) <= MaxKeyLength ? length : MaxKeyLength + 1);
        return {low & kFoldedLow[kept], high & kFoldedHigh[kept]};
    }
    static constexpr Folded foldText(std::string_view text) {
        Folded f;
        for (std::size_t j = 0; j < text.size() && j <= MaxKeyLength; ++j) {
            (j < 8 ? f.low : f.high) |= std::uint64_t{folded(static_cast<unsigned char>(text[j]))}
                                        << (8 * (j % 8));
        }
        return f;
    }

    // The slot from one product of the folded word: its top bits name the bucket, the bits
    // below them the slot that the bucket's displacement then moves.
    static constexpr int kSlotBits = std::countr_zero(Slots);
    static constexpr std::size_t kBuckets = Slots / 2;
    static constexpr int kBucketBits = std::countr_zero(kBuckets);
    static constexpr std::uint64_t hashOf(const Folded& w) {
        return (w.low ^ w.high) * 0x9E3779B97F4A7C15u;
    }
    static constexpr std::size_t bucketOf(std::uint64_t h) {
        return static_cast<std::size_t>(h >> (64 - kBucketBits));
    }
    static constexpr std::size_t homeOf(std::uint64_t h) {
        return static_cast<std::size_t>(h >> (64 - kBucketBits - kSlotBits)) & (Slots - 1);
    }
    constexpr std::size_t slotOf(const Folded& w) const {
        const std::uint64_t h = hashOf(w);
        return homeOf(h) ^ displacement_[bucketOf(h)];
    }

    // Bit 5 cleared on a byte b tells the word characters apart as upper-casing does.
    static constexpr bool foldsLikeUpperCase(unsigned char b) {
        for (int c = 0; c < 256; ++c) {
            if (!isWordCharacter(c)) continue;
            const auto w = static_cast<unsigned char>(c);
            if ((folded(b) == folded(w)) != (upperCaseLetter(b) == upperCaseLetter(w)))
                return false;
        }
        return true;
    }

    // Entries are numbered from 1: the keys, then the marked words; 0 is no entry.
    constexpr std::string_view keyOf(std::size_t entry) const {
        return {upper_[entry].data(), length_[entry]};
    }

    // Where the distinct entries' hashes lead: each one's bucket and home slot.
    struct Homes {
        std::array<std::size_t, kEntries + 1> bucket{};
        std::array<std::size_t, kEntries + 1> home{};
        std::array<std::size_t, kBuckets> count{};
    };

    // Puts bucket b's entries at home ^ d, where all of those slots are free and apart.
    constexpr bool displace(const Homes& homes, const std::array<bool, kEntries + 1>& distinct,
                            std::size_t b, std::size_t d) {
        std::array<std::size_t, kEntries + 1> taken{};
        std::size_t n = 0;
        bool free = true;
        for (std::size_t e = 1; e <= kEntries; ++e) {
            if (!distinct[e] || homes.bucket[e] != b) continue;
            const std::size_t slot = homes.home[e] ^ d;
            if (entries_[slot] != 0) free = false;
            if (free) {
                entries_[slot] = static_cast<std::uint16_t>(e);
                taken[n++] = slot;
            }
        }
        if (!free) {
            for (std::size_t k = 0; k < n; ++k) entries_[taken[k]] = 0;
        }
        return free;
    }

    // Places every distinct entry: the buckets with the most entries first, each with the
    // first displacement that moves all of its entries to slots still free (and apart).
    constexpr bool placeAll(const std::array<bool, kEntries + 1>& distinct) {
        Homes homes;
        for (std::size_t e = 1; e <= kEntries; ++e) {
            if (!distinct[e]) continue;
            const std::uint64_t h = hashOf(foldText(keyOf(e)));
            homes.bucket[e] = bucketOf(h);
            homes.home[e] = homeOf(h);
            ++homes.count[homes.bucket[e]];
        }
        for (std::size_t most = kEntries; most >= 1; --most) {
            for (std::size_t b = 0; b < kBuckets; ++b) {
                if (homes.count[b] != most) continue;
                std::size_t d = 0;
                while (d < Slots && !displace(homes, distinct, b, d)) ++d;
                if (d == Slots) return false;
                displacement_[b] = static_cast<std::uint16_t>(d);
            }
        }
        return true;
    }

    constexpr bool equalsUpperCased(std::size_t entry, std::string_view word) const {
        const std::string_view key = keyOf(entry);
        if (key.size() != word.size()) return false;
        for (std::size_t j = 0; j < word.size(); ++j) {
            if (upperCaseLetter(static_cast<unsigned char>(word[j])) !=
                static_cast<unsigned char>(key[j])) {
                return false;
            }
        }
        return true;
    }

    // Byte order as compareText: negative, zero or positive.
    static constexpr int compare(std::string_view a, std::string_view b) {
        const std::size_t common = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < common; ++i) {
            const auto x = static_cast<unsigned char>(a[i]);
            const auto y = static_cast<unsigned char>(b[i]);
            if (x != y) return x < y ? -1 : 1;
        }
        return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
    }

    // The binary search over entries 1..N that decides a word's row: lo = 1, hi = N,
    // mid = (lo + hi) / 2 until lo >= hi, then entry lo if it is equal.
    constexpr int searchedEntry(std::string_view key) const {
        std::size_t lo = 1;
        std::size_t hi = N;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const int order = compare(keyOf(mid), key);
            if (order == 0) return static_cast<int>(mid);
            if (order < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        return compare(keyOf(lo), key) == 0 ? static_cast<int>(lo) : 0;
    }

    alignas(16) std::array<Slot, Slots> slots_{};
    std::array<std::uint16_t, kBuckets> displacement_{};
    // The construction's view, and find()'s: which entry each slot holds, and the entries
    // upper-cased.
    std::array<std::uint16_t, Slots> entries_{};
    std::array<std::array<char, MaxKeyLength>, kEntries + 1> upper_{};
    std::array<std::uint8_t, kEntries + 1> length_{};
    bool built_ = true;
    bool foldsExactly_ = true;
};

}  // namespace verbalix::detail
