// SPDX-License-Identifier: MIT
// PackedRows: the keys and replacements of a word list, end to end in one character
// array, made at compile time to fill a WordTable from.
//
// A list of string_views holds a pointer for every text, and in a position-independent
// program every pointer is a relocation: at each start the dynamic loader writes the
// list's pages (a page fault and a copy each), whether the run uses the list or not.
// Packed, the same texts lie in read-only data that is read only when a table is filled.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace verbalix::detail {

template <std::size_t Count, std::size_t Chars>
class PackedRows {
    static_assert(Chars <= std::numeric_limits<std::uint16_t>::max());

public:
    static constexpr std::size_t kCount = Count;

    // forEachText(add) calls add with every row's key and then its replacement, in row
    // order; Chars is packedLength(forEachText).
    template <class ForEachText>
    constexpr explicit PackedRows(ForEachText forEachText) {
        std::size_t texts = 0;
        std::size_t at = 0;
        forEachText([&](std::string_view text) {
            for (char c : text) chars_[at++] = c;
            starts_[++texts] = static_cast<std::uint16_t>(at);
        });
        complete_ = texts == 2 * Count && at == Chars;
    }

    // Whether forEachText gave exactly two texts a row and Chars characters in all.
    constexpr bool complete() const { return complete_; }

    constexpr std::string_view key(std::size_t row) const { return text(2 * row); }
    constexpr std::string_view replacement(std::size_t row) const { return text(2 * row + 1); }

private:
    constexpr std::string_view text(std::size_t number) const {
        return {chars_.data() + starts_[number],
                static_cast<std::size_t>(starts_[number + 1] - starts_[number])};
    }

    std::array<char, Chars> chars_{};
    std::array<std::uint16_t, 2 * Count + 1> starts_{};  // text n: [starts_[n], starts_[n + 1])
    bool complete_ = false;
};

// The characters of all texts that forEachText gives (see PackedRows).
template <class ForEachText>
constexpr std::size_t packedLength(ForEachText forEachText) {
    std::size_t length = 0;
    forEachText([&](std::string_view text) { length += text.size(); });
    return length;
}

}  // namespace verbalix::detail
