// SPDX-License-Identifier: MIT
// PhrasePrefilter: which of up to 64 phrases can occur in a line, found in one pass.
//
// A phrase table is applied row by row, each row searched from the start of the line; on
// a typical line almost no row occurs, and searching for each is most of the work. One
// pass over the line marks every phrase whose first four characters (all of them for a
// shorter phrase) occur somewhere in it: a phrase without its mark cannot occur, so its
// search can be skipped. The marks are a superset, never a guess: a marked row is still
// searched the ordinary way. When the line changes, marking the stretch around the change
// again keeps the set a superset (rescan()).
//
// The test of one position is exact for the first four characters: four tables give, for
// each byte value, the phrases that have it as their first, second, third or fourth
// character, and the position marks the AND of the four. (Three characters let through
// "he " of every "the" and "in " of every "in".)
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace verbalix {

class PhrasePrefilter {
public:
    using Mask = std::uint64_t;
    static constexpr std::size_t kMaxPhrases = 64;
    static constexpr int kPrefix = 4;

    // Phrase k (from 0) gets bit k. Empty phrases never occur and get no bit.
    template <std::size_t N>
    constexpr explicit PhrasePrefilter(const std::array<std::string_view, N>& phrases) {
        static_assert(N <= kMaxPhrases);
        for (std::size_t k = 0; k < N; ++k) {
            const std::string_view phrase = phrases[k];
            if (phrase.empty()) continue;
            const Mask bit = Mask{1} << k;
            for (int i = 0; i < kPrefix; ++i) {
                if (i < static_cast<int>(phrase.size())) {
                    at_[i][static_cast<unsigned char>(phrase[static_cast<std::size_t>(i)])] |= bit;
                } else {
                    for (Mask& m : at_[i]) m |= bit;
                    // At the end of the line only phrases this short can still start.
                    endsWithin_[i] |= bit;
                }
            }
        }
    }

    // The phrases whose prefix starts at some position of text.
    constexpr Mask scan(std::string_view text) const {
        return rescan(text, 0, static_cast<int>(text.size()));
    }

    // The phrases whose prefix starts at a position in [from, to) (0-based, clamped).
    // Kept out of line: inlined into a large caller, the compiler kept `found` in memory,
    // which made every character wait for the one before.
    [[gnu::noinline]] constexpr Mask rescan(std::string_view text, int from, int to) const {
        const int size = static_cast<int>(text.size());
        from = std::max(from, 0);
        to = std::min(to, size);
        if (from >= to) return 0;
        // Each character completes the prefixes begun three places back, carries on those
        // begun one and two places back and begins its own: four loads, no search.
        Mask found = 0;
        Mask one = 0;    // phrases whose first character stands one place back
        Mask two = 0;    // phrases whose first two characters end one place back
        Mask three = 0;  // phrases whose first three characters end one place back
        // One step leaves the masks in place and renames them: what held `three` starts
        // the new `one`, `one` becomes `two` and `two` becomes `three`. Three steps in a
        // row give the names back, with every mask changed in its own register.
        const auto step = [this, &found](Mask& first, Mask& second, Mask& third, unsigned char c) {
            third &= at_[3][c];
            found |= third;
            second &= at_[2][c];
            first &= at_[1][c];
            third = at_[0][c];
        };
        const auto charAt = [text](int j) {
            return static_cast<unsigned char>(text[static_cast<std::size_t>(j)]);
        };
        int j = from;
        for (; j + 3 <= to; j += 3) {
            step(one, two, three, charAt(j));
            step(three, one, two, charAt(j + 1));
            step(two, three, one, charAt(j + 2));
        }
        for (; j < to; ++j) {
            step(one, two, three, charAt(j));
            const Mask started = three;
            three = two;
            two = one;
            one = started;
        }
        // Up to three characters more complete the prefixes begun just before `to`; none
        // begins there. A loop of its own keeps that test out of the loop above.
        const int last = std::min(size, to + kPrefix - 1);
        for (j = to; j < last; ++j) {
            const unsigned char c = charAt(j);
            found |= three & at_[3][c];
            three = two & at_[2][c];
            two = one & at_[1][c];
            one = 0;
        }
        // At the end of the text only phrases short enough can have begun there.
        if (last == size) {
            found |= (three & endsWithin_[3]) | (two & endsWithin_[2]) | (one & endsWithin_[1]);
        }
        return found;
    }

    // After `inserted` characters replaced others at index (0-based): the positions whose
    // prefix may now read differently, that is those that reach into the new text or
    // across the join.
    constexpr Mask rescanChange(std::string_view text, int index, int inserted) const {
        return rescan(text, index - (kPrefix - 1), index + std::max(inserted, 1));
    }

private:
    std::array<std::array<Mask, 256>, kPrefix> at_{};
    std::array<Mask, kPrefix> endsWithin_{};
};

}  // namespace verbalix
