// SPDX-License-Identifier: MIT
// WordIndex: a hash index over the keys of a word list that answers, for any word, the
// row that a binary search over the upper-cased keys answers for it, without the search.
//
// The index is built at compile time from the list's rows. For each distinct upper-cased
// key it stores the result of that binary search for the key (fixed midpoints, a fixed
// tie-break), so where a key occurs twice the index gives the row the search hits (DEAF row 43, MUTE row 168 in the modern list), and a key the search would
// miss in an unsorted list gives 0 here too. A word equal to no key gives 0, as the search
// does: it only ever returns an entry whose key equals the word.
//
// Every key sits in one of two slots that two hashes of it name (placed by cuckoo
// insertion), so a lookup reads both slots and compares twice, with no loop and no
// branch on the data. A word is given as it stands in the line; case does not matter.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/characters.h"

namespace verbalix {

// The keys of a word list's rows (anything with a `key` text), in row order: what
// WordIndex is built from.
template <class Row, std::size_t N>
constexpr std::array<std::string_view, N> keysOf(const std::array<Row, N>& rows) {
    std::array<std::string_view, N> keys{};
    for (std::size_t i = 0; i < N; ++i) keys[i] = rows[i].key;
    return keys;
}

template <std::size_t N, std::size_t MaxKeyLength, std::size_t Slots = 1024>
class WordIndex {
    static_assert((Slots & (Slots - 1)) == 0 && Slots >= 2 * N);
    static_assert(N < 65536);
    static_assert(MaxKeyLength <= 16, "a key is compared as two 8-byte numbers");

public:
    // keys[i] is the key of entry i + 1, in any case; compared upper-cased.
    constexpr explicit WordIndex(const std::array<std::string_view, N>& keys) {
        // Kept cheap enough for the compilers' default limits on constant evaluation.
        std::array<bool, 256> used{};
        for (std::size_t i = 0; i < N; ++i) {
            if (keys[i].empty() || keys[i].size() > MaxKeyLength) {
                built_ = false;
                return;
            }
            const std::size_t entry = i + 1;
            length_[entry] = static_cast<std::uint8_t>(keys[i].size());
            for (std::size_t j = 0; j < keys[i].size(); ++j) {
                const auto c = static_cast<unsigned char>(keys[i][j]);
                upper_[entry][j] = static_cast<char>(upperCaseLetter(c));
                (j < 8 ? low_[entry] : high_[entry]) |= std::uint64_t{folded(c)} << (8 * (j % 8));
                used[c] = true;
            }
        }
        for (int c = 0; c < 256; ++c) {
            if (used[static_cast<std::size_t>(c)]) {
                foldsExactly_ = foldsExactly_ && foldsLikeUpperCase(static_cast<unsigned char>(c));
            }
        }
        for (std::size_t i = 0; i < N && built_; ++i) {
            // A repeated key is already in one of its two slots: it keeps the row found
            // for its first entry, which the search also gives for the repeat.
            if (placed(keyOf(i))) continue;
            built_ = place(static_cast<std::uint16_t>(i + 1), searchedEntry(keyOf(i)));
        }
    }

    // False when a key is empty or too long, or the keys could not all be placed.
    constexpr bool built() const { return built_; }

    // On every byte of every key, clearing bit 5 tells word characters apart exactly as
    // upper-casing does, so findScanned() agrees with find().
    constexpr bool foldsExactly() const { return foldsExactly_; }

    // The entry number the binary search over all N entries gives for upperCaseText(word),
    // or 0.
    constexpr int find(std::string_view word) const {
        if (word.empty() || word.size() > MaxKeyLength) return 0;
        const std::uint32_t mixed = mix(word);
        for (std::size_t slot : {firstSlot(mixed), secondSlot(mixed)}) {
            const Slot& s = slots_[slot];
            if (s.key != 0 && equalsUpperCased(s.key - 1u, word)) return s.row;
        }
        return 0;
    }

    // A word of word characters only (letters and apostrophes) as two 8-byte numbers with
    // bit 5 of every character cleared: on word characters the same test as comparing
    // them upper-cased. Only words of up to 16 characters are held whole.
    struct Folded {
        std::uint64_t low = 0;   // characters 1..8
        std::uint64_t high = 0;  // characters 9..16
        std::size_t length = 0;
        friend constexpr bool operator==(const Folded&, const Folded&) = default;
    };

    // `length` word characters at `word`, with 16 bytes readable from there.
    static Folded foldScanned(const char* word, int length) {
        std::uint64_t low;
        std::uint64_t high;
        std::memcpy(&low, word, sizeof low);
        std::memcpy(&high, word + 8, sizeof high);
        // The masks come from a table: a test of the length here mispredicted at every
        // change between words shorter and longer than eight characters.
        // Unsigned, a negative length counts as long and cannot reach past the tables.
        const auto kept =
            static_cast<std::size_t>(static_cast<unsigned>(length) < 16u ? length : 16);
        low &= kFoldedLow[kept];
        high &= kFoldedHigh[kept];
        return {low, high, static_cast<std::size_t>(length)};
    }

    // A constant word, folded the same way.
    static constexpr Folded foldText(std::string_view text) {
        Folded f;
        for (std::size_t j = 0; j < text.size() && j < 16; ++j) {
            (j < 8 ? f.low : f.high) |= std::uint64_t{folded(text[j])} << (8 * (j % 8));
        }
        f.length = text.size();
        return f;
    }

    // find() for a folded word.
    int findFolded(const Folded& w) const {
        if (w.length > MaxKeyLength || w.length == 0) return 0;
        const std::uint32_t mixed = mix(w);
        const Slot& a = slots_[firstSlot(mixed)];
        const Slot& b = slots_[secondSlot(mixed)];
        // An empty slot holds key 0, whose length 0 no word has.
        const std::uint64_t offA =
            (low_[a.key] ^ w.low) | (high_[a.key] ^ w.high) | (length_[a.key] ^ w.length);
        const std::uint64_t offB =
            (low_[b.key] ^ w.low) | (high_[b.key] ^ w.high) | (length_[b.key] ^ w.length);
        // A key sits in one slot only, so at most one of the two matches. The rows are
        // masked arithmetically: written as a choice, the compiler sometimes made it a
        // branch on which slot matched, which no predictor can learn.
        const unsigned rowA = a.row & (0u - static_cast<unsigned>(offA == 0));
        const unsigned rowB = b.row & (0u - static_cast<unsigned>(offB == 0));
        return static_cast<int>(rowA | rowB);
    }

    // find() for `length` word characters at `word`, with 16 bytes readable from there.
    int findScanned(const char* word, int length) const {
        return length > static_cast<int>(MaxKeyLength) ? 0 : findFolded(foldScanned(word, length));
    }

private:
    struct Slot {
        std::uint16_t key = 0;  // 1 + index of the first entry with this key; 0 = empty
        std::uint16_t row = 0;  // what the binary search returns for it
    };

    static constexpr std::uint64_t kFoldMask = 0xDFDFDFDFDFDFDFDFu;
    // For a word of n characters (n up to 16): the masks that keep its bytes of each number
    // and clear bit 5 of each.
    static constexpr std::array<std::uint64_t, 17> foldedBytes(int first) {
        std::array<std::uint64_t, 17> masks{};
        for (int n = 0; n <= 16; ++n) {
            for (int j = first; j < first + 8 && j < n; ++j) {
                masks[static_cast<std::size_t>(n)] |= std::uint64_t{0xDF} << (8 * (j - first));
            }
        }
        return masks;
    }
    static constexpr std::array<std::uint64_t, 17> kFoldedLow = foldedBytes(0);
    static constexpr std::array<std::uint64_t, 17> kFoldedHigh = foldedBytes(8);
    static constexpr std::uint32_t folded(unsigned char c) { return c & 0xDFu; }
    static constexpr std::uint32_t folded(char c) { return folded(static_cast<unsigned char>(c)); }

    // From the folded word: the same for a word and a key that are equal upper-cased. Taken
    // from the two numbers as they are, so a lookup picks no characters out of them.
    static constexpr std::uint32_t mix(const Folded& w) {
        const std::uint64_t h =
            (w.low ^ (w.high * 0x9E3779B97F4A7C15u) ^ w.length) * 0xC2B2AE3D27D4EB4Fu;
        return static_cast<std::uint32_t>(h >> 32);
    }
    static constexpr std::uint32_t mix(std::string_view word) { return mix(foldText(word)); }
    static constexpr int kSlotBits = std::countr_zero(Slots);
    static constexpr std::size_t firstSlot(std::uint32_t mixed) {
        return (mixed * 0x9E3779B1u) >> (32 - kSlotBits);
    }
    static constexpr std::size_t secondSlot(std::uint32_t mixed) {
        return ((mixed ^ 0x5BD1E995u) * 0x85EBCA77u) >> (32 - kSlotBits);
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

    // Entries are numbered from 1 in the key arrays; index 0 is the empty key.
    constexpr std::string_view keyOf(std::size_t i) const {
        return {upper_[i + 1].data(), length_[i + 1]};
    }

    constexpr bool placed(std::string_view key) const {
        const std::uint32_t mixed = mix(key);
        for (std::size_t slot : {firstSlot(mixed), secondSlot(mixed)}) {
            if (slots_[slot].key != 0 && keyOf(slots_[slot].key - 1u) == key) return true;
        }
        return false;
    }

    // Cuckoo insertion: take a slot of the two, moving its holder to its other slot.
    constexpr bool place(std::uint16_t key, std::uint16_t row) {
        Slot moving{key, row};
        std::size_t slot = firstSlot(mix(keyOf(key - 1u)));
        for (std::size_t kicks = 0; kicks < 4 * Slots; ++kicks) {
            const Slot held = slots_[slot];
            slots_[slot] = moving;
            if (held.key == 0) return true;
            moving = held;
            const std::uint32_t mixed = mix(keyOf(moving.key - 1u));
            slot = slot == firstSlot(mixed) ? secondSlot(mixed) : firstSlot(mixed);
        }
        return false;
    }

    constexpr bool equalsUpperCased(std::size_t i, std::string_view word) const {
        const std::string_view key = keyOf(i);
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
    constexpr std::uint16_t searchedEntry(std::string_view key) const {
        std::uint16_t lo = 1;
        auto hi = static_cast<std::uint16_t>(N);
        while (lo < hi) {
            const auto mid = static_cast<std::uint16_t>((lo + hi) / 2);
            const int order = compare(keyOf(mid - 1u), key);
            if (order == 0) return mid;
            if (order < 0) {
                lo = static_cast<std::uint16_t>(mid + 1);
            } else {
                hi = static_cast<std::uint16_t>(mid - 1);
            }
        }
        return compare(keyOf(lo - 1u), key) == 0 ? lo : 0;
    }

    std::array<Slot, Slots> slots_{};
    // Index 0 is the key of empty slots: length 0, which no word has.
    std::array<std::array<char, MaxKeyLength>, N + 1> upper_{};
    std::array<std::uint8_t, N + 1> length_{};
    std::array<std::uint64_t, N + 1> low_{};   // characters 1..8 with bit 5 cleared
    std::array<std::uint64_t, N + 1> high_{};  // characters 9..16
    bool built_ = true;
    bool foldsExactly_ = true;
};

}  // namespace verbalix
