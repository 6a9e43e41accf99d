// SPDX-License-Identifier: MIT
// WordTable: a fixed-capacity table of key/replacement pairs, filled on a style's first
// translation of the run in storage the translator took for it.
//
// Entries keep the order in which they were added; the table is never sorted. A word's
// row is found by the word index of its list (word_index.h), built from the same rows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "text/characters.h"
#include "text/line_string.h"

namespace verbalix::detail {

template <int KeyWidth, int ReplacementWidth>
struct WordEntry {
    LineString<KeyWidth> key;
    LineString<ReplacementWidth> replacement;
};

template <int KeyWidth, int ReplacementWidth>
class WordTable {
public:
    using Entry = WordEntry<KeyWidth, ReplacementWidth>;
    static constexpr int kKeyWidth = KeyWidth;
    static constexpr int kReplacementWidth = ReplacementWidth;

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

private:
    std::span<Entry> entries_;
    std::uint16_t count_ = 0;
};

}  // namespace verbalix::detail
