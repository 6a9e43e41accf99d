// SPDX-License-Identifier: MIT
// The fixed texts of the old-fashioned style besides its two tables.
#pragma once

#include <array>
#include <string_view>

namespace verbalix::detail {

// Inserted in front of a word exactly as written, trailing blanks included.
inline constexpr std::string_view kDearestLord = "Dearest Lord!  ";
inline constexpr std::string_view kMyBrethren = "My Brethren, ";
inline constexpr std::string_view kVerily = "Verily, ";
inline constexpr std::string_view kAmen = "Amen!  ";
inline constexpr std::string_view kPraiseBeToGod = "Praise be to God!  ";
inline constexpr std::array<std::string_view, 5> kInterjections{kDearestLord, kMyBrethren, kVerily,
                                                                kAmen, kPraiseBeToGod};

// Contractions and compounds applied after the phrase table.
inline constexpr std::string_view kOverCapital = "Over";
inline constexpr std::string_view kOverSmall = "over";
inline constexpr std::string_view kPersonFragment = "person";
inline constexpr std::string_view kPersonCompound = "man";
inline constexpr std::string_view kPeopleFragment = "people";
inline constexpr std::string_view kPeopleCompound = "men";

// Special words, compared with the upper-cased word.
inline constexpr std::string_view kThereforeWord = "THEREFORE";
inline constexpr std::string_view kErgo = "ergo";
inline constexpr std::string_view kThus = "thus";
inline constexpr std::string_view kYouWord = "YOU";
inline constexpr std::string_view kYe = "ye";

inline constexpr std::string_view kBlessing = "May God bless thee";

}  // namespace verbalix::detail
