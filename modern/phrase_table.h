// SPDX-License-Identifier: MIT
// The modern phrase table: fixed phrases rewritten anywhere in a line, in this order.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "text/line_string.h"
#include "text/phrase_row.h"

namespace verbalix::detail {

inline constexpr int kModernPhraseWidth = 40;
inline constexpr int kModernPhraseCount = 39;

// Applied in this order: row 24 must replace "young girls" before row 25 could match its
// first ten letters. Matching is case-sensitive and also finds phrases inside words.
inline constexpr std::array<PhraseRow, kModernPhraseCount> kModernPhraseRows{{
    {"a woman", "a person of gender"},
    {"animal trainer", "interspecies communicator"},
    {"body odor", "nondiscretionary fragrance"},
    {"cigarette smoking", "assault with a deadly weapon"},
    {"economically exploited", "differently advantaged"},
    {"false teeth", "alternative dentation"},
    {"girl friday", "assistant"},
    {"girl watching", "street harassment"},
    {"he or she or it", "h'orsh'it"},
    {"literary criticism", "lit crit"},
    {"lower classes", "downtrodden"},
    {"maiden name", "family birth name"},
    {"man of letters", "literary person"},
    {"mentally retarded", "exceptional"},
    {"office boy", "office assistant"},
    {"old joke", "previously recounted humorous narrative"},
    {"pet rock", "mineral companion"},
    {"politically correct", "culturally sensitive"},
    {"right-hand man", "chief assistant"},
    {"severely crippled", "involved"},
    {"white male", "racist"},
    {"in fact", "seemingly"},
    {"straw man", "straw person"},
    {"young girls", "prewomen"},
    {"young girl", "prewoman"},
    {"taxi driver", "public passenger vehicle driver"},
    {"sex change", "gender reassignment"},
    {"blow one's nose", "deal with one's handkerchief"},
    {"used books", "recycled books"},
    {"broken home", "disfunctional family"},
    {"cattle ranch", "cattle concentration camp"},
    {"dead people", "disfunctional earth children"},
    {"hearing person", "temporarily aurally abled"},
    {"learning disability", "self-paced cognitive ability"},
    {"minority group", "numerically challenged group"},
    {"sighted person", "temporarily visually abled"},
    {"white trash", "PC unaware"},
    {"dish washer", "utensil sanitizer"},
    {"white person", "racist"},
}};

struct PhrasePair {
    LineString<kModernPhraseWidth> phrase;
    LineString<kModernPhraseWidth> replacement;
};

// The run-time phrase table, in storage the caller took for it (one block of 39 rows).
class ModernPhraseTable {
public:
    explicit ModernPhraseTable(std::span<PhrasePair> storage) : rows_(storage) {}

    std::uint16_t count() const { return count_; }
    // Appends one row, each text cut to 40 characters; beyond the capacity it is ignored.
    void addPhrasePair(std::string_view phrase, std::string_view replacement);
    const PhrasePair& row(int number) const { return rows_[number - 1]; }

private:
    std::span<PhrasePair> rows_;
    std::uint16_t count_ = 0;
};

// The addPhrasePair calls, in row order.
void fillModernPhraseTable(ModernPhraseTable& table);

}  // namespace verbalix::detail
