// SPDX-License-Identifier: MIT
// A character class as a table of 256 flags: one load per test, for the loops that visit
// every character of a line. Built from the CharSet it stands for, so the two agree.
#pragma once

#include <array>

#include "text/characters.h"

namespace verbalix::detail {

class CharacterTable {
public:
    constexpr explicit CharacterTable(const CharSet& set) {
        for (int c = 0; c < 256; ++c) member_[static_cast<std::size_t>(c)] = set.contains(c);
    }
    constexpr bool contains(unsigned char c) const { return member_[c]; }

private:
    std::array<bool, 256> member_{};
};

inline constexpr CharacterTable kWordCharacterTable{kWordCharacters};

}  // namespace verbalix::detail
