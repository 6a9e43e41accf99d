// SPDX-License-Identifier: MIT
// The width of the modern line: the phrase-pass part of its bound, and lines that grow
// far past 255 characters without losing anything.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "modern/line_growth_bound.h"
#include "modern/modern_line.h"
#include "modern_fixture.h"

namespace verbalix::detail {
namespace {

using test::kKeepFullStop;
using test::kTake;
using test::LineTables;
using test::repeated;
using test::rewriteLine;
using test::stateFor;

// --- the cost floor of the phrase pass ------------------------------------------------
//
// A piece of inserted text still in the line is a fragment: a replacement, or what is
// left of one after a later phrase consumed part of it. A fragment of row j's
// replacement exists from row j on (its own row searches again).

struct Fragment {
    std::string text;
    int from;  // the first row that can see it
};

// Every placement of phrase over text where the overlapping characters agree, as the
// range [low, high) of text it covers.
std::vector<std::pair<int, int>> overlaps(std::string_view phrase, std::string_view text) {
    std::vector<std::pair<int, int>> result;
    const int p = static_cast<int>(phrase.size());
    const int t = static_cast<int>(text.size());
    for (int at = 1 - p; at < t; ++at) {
        const int low = std::max(0, at);
        const int high = std::min(t, at + p);
        bool agree = true;
        for (int i = low; i < high && agree; ++i) agree = phrase[i - at] == text[i];
        if (agree) result.emplace_back(low, high);
    }
    return result;
}

std::vector<Fragment> reachableFragments() {
    std::vector<Fragment> fragments{{"person", 0}, {"people", 0}};
    for (int row = 1; row <= kModernPhraseCount; ++row) {
        fragments.push_back({std::string(kModernPhraseRows[row - 1].replacement), row});
    }
    const auto known = [&](const std::string& text, int from) {
        for (const Fragment& f : fragments) {
            if (f.text == text && f.from <= from) return true;
        }
        return false;
    };
    for (std::size_t next = 0; next < fragments.size(); ++next) {
        const Fragment fragment = fragments[next];
        for (int row = std::max(1, fragment.from); row <= kModernPhraseCount; ++row) {
            for (auto [low, high] : overlaps(kModernPhraseRows[row - 1].phrase, fragment.text)) {
                const std::string left = fragment.text.substr(0, static_cast<std::size_t>(low));
                const std::string right = fragment.text.substr(static_cast<std::size_t>(high));
                for (const std::string& piece : {left, right}) {
                    if (!piece.empty() && !known(piece, row)) fragments.push_back({piece, row});
                }
            }
        }
    }
    return fragments;
}

// The fewest characters of an occurrence of row's phrase that must be input characters:
// the rest can be covered by fragments, the first reaching in from the left, the last
// reaching out to the right and any between them whole.
int fewestInputCharacters(int row, const std::vector<Fragment>& fragments) {
    const std::string_view phrase = kModernPhraseRows[row - 1].phrase;
    const int n = static_cast<int>(phrase.size());
    constexpr int kUnreached = 1 << 20;
    std::vector<int> fewest(static_cast<std::size_t>(n + 1), kUnreached);
    fewest[0] = 0;
    for (int i = 0; i <= n; ++i) {
        if (fewest[i] == kUnreached) continue;
        if (i < n) fewest[i + 1] = std::min(fewest[i + 1], fewest[i] + 1);
        for (const Fragment& f : fragments) {
            if (f.from > row) continue;
            const std::string_view text = f.text;
            if (text.find(phrase) != std::string_view::npos) return 0;
            const std::string_view rest = phrase.substr(static_cast<std::size_t>(i));
            // At the left edge any suffix of a fragment may begin the occurrence; further
            // in, a fragment begins where the previous piece ended.
            for (std::size_t start = 0; start < text.size() && (i == 0 || start == 0); ++start) {
                const std::string_view piece = text.substr(start);
                if (piece.size() <= rest.size() && rest.starts_with(piece)) {
                    const int end = i + static_cast<int>(piece.size());
                    fewest[end] = std::min(fewest[end], fewest[i]);
                } else if (piece.size() > rest.size() && piece.starts_with(rest)) {
                    fewest[n] = std::min(fewest[n], fewest[i]);
                }
            }
        }
    }
    return fewest[n];
}

TEST(ModernLineWidth, NoPhraseCharacterCostsLessThanTheFloor) {
    // The endings' output never overlaps the other ending, so only input characters go
    // into "person" and "people".
    EXPECT_TRUE(overlaps("men", "person").empty());
    EXPECT_TRUE(overlaps("man", "people").empty());

    const auto fragments = reachableFragments();
    int attained = 0;
    for (int row = 1; row <= kModernPhraseCount; ++row) {
        const int input = fewestInputCharacters(row, fragments);
        const int length = static_cast<int>(kModernPhraseRows[row - 1].replacement.size());
        EXPECT_GE(input * modern_growth::kPhraseCostFloor.denominator,
                  modern_growth::kPhraseCostFloor.numerator * length)
            << kModernPhraseRows[row - 1].phrase;
        if (input * modern_growth::kPhraseCostFloor.denominator ==
            modern_growth::kPhraseCostFloor.numerator * length) {
            ++attained;
        }
    }
    EXPECT_GE(attained, 1) << "the floor is lower than it needs to be";
}

// --- lines that grow past 255 characters ---------------------------------------------

TEST(ModernLineWidth, WorstCaseLinesAreNeverCut) {
    const LineTables tables;
    struct Case {
        const char* name;
        std::string input;
        std::vector<test::Draw> draws;
        std::string expected;
    };
    const std::string oldJoke = "previously recounted humorous narrative";
    const Case cases[] = {
        {"255 tabs", std::string(255, '\t'), {kKeepFullStop}, std::string(2040, ' ')},
        {"31 old jokes", repeated("old joke", 31), {kKeepFullStop}, repeated(oldJoke, 31)},
        {"128 I's",
         repeated("i ", 127) + "i",
         {kKeepFullStop},
         "My humble self" + repeated(" my humble self", 127)},
        {"phrase at the end of 255",
         std::string(246, 'x') + " old joke",
         {kKeepFullStop},
         std::string(246, 'x') + " " + oldJoke},
        {"opener at the end of 255",
         std::string(250, 'x') + ". Bad",
         {kKeepFullStop, kTake},
         std::string(250, 'x') + ". In general, different"},
        {"tabs, phrase and hedge",
         std::string(200, '\t') + "old joke. Bad",
         {kKeepFullStop, test::kPass, test::kPass, test::kPass, test::kHedge,
          test::hedgeNumber(13)},
         std::string(1600, ' ') + oldJoke + ". Please excuse me.  Different"},
    };
    for (const Case& c : cases) {
        ASSERT_LE(c.input.size(), 255u) << c.name;
        RandomSource random(stateFor(c.draws));
        const std::string result = rewriteLine(tables, c.input, random);
        EXPECT_EQ(result.size(), c.expected.size()) << c.name;
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

}  // namespace
}  // namespace verbalix::detail
