// SPDX-License-Identifier: MIT
// Character functions and character classes.
//
// Only the ASCII letters have a case and no code page is ever applied, so these are our
// own functions on byte values rather than <cctype>, whose answers depend on the locale
// and whose arguments must not be negative chars.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "text/line_string.h"

namespace verbalix::detail {

constexpr unsigned char upperCaseLetter(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

constexpr unsigned char lowerCaseLetter(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

constexpr bool isCapitalLetter(int c) { return c >= 'A' && c <= 'Z'; }

// A 256-bit membership map: one bit per character value.
class CharSet {
public:
    constexpr CharSet() = default;
    constexpr CharSet(std::initializer_list<std::pair<unsigned char, unsigned char>> ranges) {
        for (auto [first, last] : ranges) {
            for (int c = first; c <= last; ++c) add(static_cast<unsigned char>(c));
        }
    }
    constexpr void add(unsigned char c) { bits_[c >> 6] |= std::uint64_t{1} << (c & 63); }
    // False for -1, the value of a position that holds no character.
    constexpr bool contains(int c) const {
        return c >= 0 && c <= 255 && ((bits_[c >> 6] >> (c & 63)) & 1) != 0;
    }
    constexpr int size() const {
        int n = 0;
        for (int c = 0; c < 256; ++c) n += contains(c) ? 1 : 0;
        return n;
    }

private:
    std::array<std::uint64_t, 4> bits_{};
};

// The characters that make up words: the apostrophe and the ASCII letters. Every other
// value (digits, hyphen, blanks, control characters, 128..255) delimits words.
inline constexpr CharSet kWordCharacters{{'\'', '\''}, {'A', 'Z'}, {'a', 'z'}};
static_assert(kWordCharacters.size() == 53);

// Characters that may pad a blank line: the blank and the tab.
inline constexpr CharSet kBlankCharacters{{'\t', '\t'}, {' ', ' '}};

constexpr bool isWordCharacter(int c) { return kWordCharacters.contains(c); }

// compareText order of the upper-cased texts (negative, zero or positive), without
// making the copies: what the word tables' order checks need at compile time.
constexpr int compareUpperCased(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = upperCaseLetter(static_cast<unsigned char>(a[i]));
        const unsigned char y = upperCaseLetter(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// A copy of s with 'a'..'z' raised; same length, every other byte unchanged.
template <int W>
LineString<W> upperCaseText(std::string_view s) {
    LineString<W> result(s);
    for (int i = 1; i <= result.length(); ++i) result.setChar(i, upperCaseLetter(result[i]));
    return result;
}

inline Line upperCaseText(std::string_view s) { return upperCaseText<kLineWidth>(s); }

// Exactly n copies of c.
inline Line repeatChar(unsigned char c, std::uint8_t n) {
    Line result;
    for (int i = 0; i < n; ++i)
        appendText(result, std::string_view(reinterpret_cast<const char*>(&c), 1));
    return result;
}

// True for an empty text and for one of blanks and tabs only.
constexpr bool isBlankLine(std::string_view s) {
    for (char c : s) {
        if (!kBlankCharacters.contains(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace verbalix::detail
