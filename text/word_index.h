// WordIndex: a hash index over the keys of a word list that answers, for any word, the
// entry number that WordTable::lookup's binary search answers for it, without the search.
//
// The index is built at compile time from the list's rows. For each distinct upper-cased
// key it stores the result of the documented binary search for that key (the same
// midpoints, the same tie-break), so where a key occurs twice the index gives the row the
// search hits (DEAF row 43, MUTE row 168 in the modern list), and a key the search would
// miss in an unsorted list gives 0 here too. A word equal to no key gives 0, as the search
// does: it only ever returns an entry whose key equals the word.
//
// A word is given as it stands in the line; the index upper-cases while it compares.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/characters.h"

namespace verbalix {

template <std::size_t N, std::size_t MaxKeyLength, std::size_t Slots = 1024>
class WordIndex {
    static_assert((Slots & (Slots - 1)) == 0 && Slots >= 2 * N);
    static_assert(N < 65536);

public:
    // keys[i] is the key of entry i + 1, in any case; searched as WordTable::lookup does
    // over entries 1..N after upperCaseKeys().
    constexpr explicit WordIndex(const std::array<std::string_view, N>& keys) {
        for (std::size_t i = 0; i < N; ++i) {
            if (keys[i].empty() || keys[i].size() > MaxKeyLength) {
                keysFit_ = false;
                return;
            }
            length_[i] = static_cast<std::uint8_t>(keys[i].size());
            for (std::size_t j = 0; j < keys[i].size(); ++j) {
                upper_[i][j] = static_cast<char>(upperCaseLetter(static_cast<unsigned char>(keys[i][j])));
            }
        }
        for (std::size_t i = 0; i < N; ++i) {
            const std::string_view key = keyOf(i);
            std::size_t slot = slotOf(key);
            bool present = false;
            while (slots_[slot].key != 0 && !present) {
                present = keyOf(slots_[slot].key - 1u) == key;
                if (!present) {
                    slot = (slot + 1) & (Slots - 1);
                    ++probes_;
                }
            }
            if (present) continue;
            slots_[slot] = {static_cast<std::uint16_t>(i + 1), searchedEntry(key)};
        }
    }

    // The entry number the binary search over all N entries gives for upperCaseText(word),
    // or 0.
    constexpr int find(std::string_view word) const {
        if (word.empty() || word.size() > MaxKeyLength) return 0;
        for (std::size_t slot = slotOf(word);; slot = (slot + 1) & (Slots - 1)) {
            const Slot& s = slots_[slot];
            if (s.key == 0) return 0;
            if (equalsUpperCased(s.key - 1u, word)) return s.row;
        }
    }

    // False when a key is empty or longer than MaxKeyLength; the index is unusable then.
    constexpr bool keysFit() const { return keysFit_; }

    // Extra slots stepped over while building: a measure of the hash, for the tests.
    constexpr int probes() const { return probes_; }

private:
    struct Slot {
        std::uint16_t key = 0;  // 1 + index of the first entry with this key; 0 = empty
        std::uint16_t row = 0;  // what the binary search returns for it
    };

    constexpr std::string_view keyOf(std::size_t i) const { return {upper_[i].data(), length_[i]}; }

    // From the length and three characters, upper-cased: enough to spread short words.
    static constexpr std::size_t slotOf(std::string_view word) {
        const std::size_t n = word.size();
        const auto at = [&](std::size_t i) {
            return static_cast<std::uint32_t>(upperCaseLetter(static_cast<unsigned char>(word[i])));
        };
        const std::uint32_t mixed = at(0) | at(n - 1) << 8 | at(n / 2) << 16 |
                                    static_cast<std::uint32_t>(n) << 24;
        std::uint32_t shift = 32;
        for (std::size_t s = Slots; s > 1; s >>= 1) --shift;
        return (mixed * 0x9E3779B1u) >> shift;
    }

    constexpr bool equalsUpperCased(std::size_t i, std::string_view word) const {
        if (length_[i] != word.size()) return false;
        for (std::size_t j = 0; j < word.size(); ++j) {
            if (upperCaseLetter(static_cast<unsigned char>(word[j])) !=
                static_cast<unsigned char>(upper_[i][j])) {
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

    // The binary search of WordTable::lookup over entries 1..N, step for step.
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
    std::array<std::array<char, MaxKeyLength>, N> upper_{};
    std::array<std::uint8_t, N> length_{};
    int probes_ = 0;
    bool keysFit_ = true;
};

}  // namespace verbalix
