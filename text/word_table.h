// SPDX-License-Identifier: MIT
// WordTable: a fixed-capacity table of key/replacement pairs searched by binary search.
//
// Entries keep the order in which they were added; the table is never sorted. The search
// is the documented one on purpose: where a key occurs twice, which row it finds depends
// on the exact sequence of midpoints, and the translations depend on that row.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "text/characters.h"
#include "text/line_string.h"

namespace verbalix {

template <int KeyWidth, int ReplacementWidth>
struct WordEntry {
    LineString<KeyWidth> key;
    LineString<ReplacementWidth> replacement;
};

template <int KeyWidth, int ReplacementWidth>
class WordTable {
public:
    using Entry = WordEntry<KeyWidth, ReplacementWidth>;
    static constexpr int keyWidth = KeyWidth;
    static constexpr int replacementWidth = ReplacementWidth;

    // The table lives in storage the caller took for it (one block of capacity entries).
    explicit WordTable(std::span<Entry> storage) : entries_(storage) {}

    int capacity() const { return static_cast<int>(entries_.size()); }
    std::uint16_t count() const { return count_; }

    // Entry `count + 1` := (key, replacement), each cut to its width. The callers never
    // add more than the capacity; a further pair is ignored rather than written past it.
    void addPair(std::string_view key, std::string_view replacement) {
        if (count_ >= entries_.size()) return;
        Entry& entry = entries_[count_];
        ++count_;
        entry.key = key;
        entry.replacement = replacement;
    }

    // Raises every key, entry 1 to capacity; replacements keep their case.
    void upperCaseKeys() {
        for (std::uint16_t i = 0; i < count_; ++i) {
            entries_[i].key = upperCaseText<KeyWidth>(entries_[i].key.view());
        }
    }

    const LineString<KeyWidth>& key(int number) const { return entries_[number - 1].key; }
    const LineString<ReplacementWidth>& replacement(int number) const {
        return entries_[number - 1].replacement;
    }

    // Binary search over entries 1..n for an equal key: the entry number, or 0.
    // n must lie within 1..count(); any other n gives 0 rather than reading an empty entry.
    int lookup(std::string_view key, int n) const {
        if (n < 1 || n > count_) return 0;
        if (static_cast<int>(key.size()) > KeyWidth) return 0;  // can never match
        std::uint16_t lo = 1;
        auto hi = static_cast<std::uint16_t>(n);
        while (lo < hi) {
            const auto mid = static_cast<std::uint16_t>((lo + hi) / 2);
            const int order = compareText(entries_[mid - 1].key.view(), key);
            if (order == 0) return mid;
            if (order < 0) {
                lo = static_cast<std::uint16_t>(mid + 1);
            } else {
                hi = static_cast<std::uint16_t>(mid - 1);
            }
        }
        return compareText(entries_[lo - 1].key.view(), key) == 0 ? lo : 0;
    }

private:
    std::span<Entry> entries_;
    std::uint16_t count_ = 0;
};

}  // namespace verbalix
