// SPDX-License-Identifier: MIT
// PhrasePrefilter: which of up to 64 phrases can occur in a line, found in one pass.
//
// A phrase table is applied row by row, each row searched from the start of the line; on
// a typical line almost no row occurs, and searching for each is most of the work. One
// pass over the line marks every phrase whose key, four of its characters in a row (all
// of a shorter phrase), occurs somewhere in it: a phrase without its mark cannot occur,
// so its search can be skipped. The marks are a superset, never a guess: a marked row is
// still searched the ordinary way. When the line changes, marking the stretch around the
// change again keeps the set a superset (rescanChange()): any four characters that stand
// together in the line were looked at when they came together, by the first pass or by
// the rescan of the change that joined them, and marks are only ever added.
//
// The key is the phrase's first four characters unless the phrase holds a blank: then the
// four around its first blank with two characters before it, or failing that one ("ou h"
// of "you have", "re d" of "are doing"). The ends of two words side by side are much
// rarer than the start of either word, so far fewer lines mark a row they do not hold.
//
// The test of one position is exact for the four characters: four tables give, for each
// byte value, the phrases whose key has it as its first, second, third or fourth
// character, and the position marks the AND of the four. (Three characters let through
// "he " of every "the" and "in " of every "in".)
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/key_start_candidates.h"
#include "text/key_start_map.h"
#include "text/line_string.h"

namespace verbalix::detail {

class PhrasePrefilter {
public:
    using Mask = std::uint64_t;
    static constexpr std::size_t kMaxPhrases = 64;
    static constexpr int kKey = 4;

    // The characters of phrase that mark it: see above.
    static constexpr std::string_view keyOf(std::string_view phrase) {
        for (const std::size_t before : {std::size_t{2}, std::size_t{1}}) {
            for (std::size_t at = before; at + kKey - before <= phrase.size(); ++at) {
                if (phrase[at] == ' ') return phrase.substr(at - before, kKey);
            }
        }
        return phrase.substr(0, kKey);
    }
    // The marking loop takes this many characters a step and runs in whole steps.
    static constexpr int kStep = 6;
    // Bytes written behind a line's text, none of them in any key, so that the last step
    // can run past the end of the text: they begin no key and complete only those of
    // phrases too short to reach them, as the end of the text itself does.
    static constexpr int kPadding = kStep - 1;
    // How far past the end of a range the marks may reach: whole steps, with the three
    // characters that complete the keys begun last in the range, can mark a key that
    // starts up to this many places after it (never one that is not in the line).
    static constexpr int kOvershoot = kStep - 1 + kKey - 1;

    // Phrase k (from 0) gets bit k. Empty phrases never occur and get no bit.
    template <std::size_t N>
    constexpr explicit PhrasePrefilter(const std::array<std::string_view, N>& phrases)
        : candidates_(keysOf(phrases)) {
        static_assert(N <= kMaxPhrases);
        std::array<bool, 256> inKey{};
        for (std::size_t k = 0; k < N; ++k) {
            const std::string_view key = keyOf(phrases[k]);
            if (key.empty()) continue;
            const Mask bit = Mask{1} << k;
            for (int i = 0; i < kKey; ++i) {
                if (i < static_cast<int>(key.size())) {
                    const auto c = static_cast<unsigned char>(key[static_cast<std::size_t>(i)]);
                    at_[i][c] |= bit;
                    inKey[c] = true;
                } else {
                    // Past the end of a short phrase every character will do.
                    for (Mask& m : at_[i]) m |= bit;
                    shortPhrases_[i] |= bit;
                }
            }
        }
        for (int c = 0; c < 256 && padding_ < 0; ++c) {
            if (!inKey[static_cast<std::size_t>(c)]) padding_ = c;
        }
    }

    // The phrases whose key starts at some position of the line's text; exact. Writes
    // the padding behind the text, which needs kPadding characters of room.
    template <int W>
    Mask scan(LineString<W>& line) const {
#if VERBALIX_KEY_CANDIDATES
        const int size = line.length();
        if (size > 0 && W - size >= KeyStartCandidates::kReach && padding_ >= 0 &&
            KeyStartCandidates::available()) {
            std::memset(line.data() + size, padding_, kPadding);
            return marksAtCandidates(line.data(), size);
        }
#endif
        return rescan(line, 0, line.length());
    }

    // Finds where this filter's keys may begin in a whole input block; see KeyStartMap.
    bool mapKeyStarts(KeyStartMap& map, const char* block, std::size_t size) const {
        return padding_ >= 0 && map.reset(candidates_, block, size);
    }

    // scan(), for a line that holds the bytes at `from` of the block that `map` was built
    // from: only the positions the map holds are tested, in the same way.
    template <int W>
    Mask scanAtStarts(LineString<W>& line, const KeyStartMap& map, std::size_t from) const {
        const int size = line.length();
        if (W - size < kPadding || padding_ < 0 || !map.built()) return scan(line);
        std::memset(line.data() + size, padding_, kPadding);
        const auto* chars = reinterpret_cast<const unsigned char*>(line.data());
        return map.orAtStarts(from, static_cast<std::size_t>(size),
                              [&](int p) { return marksAt(chars + p); });
    }

    // The phrases whose key starts at a position in [from, to) (0-based, clamped), and
    // possibly some whose key starts in [to, to + kOvershoot).
    template <int W>
    Mask rescan(LineString<W>& line, int from, int to) const {
        const int size = line.length();
        from = std::max(from, 0);
        to = std::min(to, size);
        if (from >= to) return 0;
        if (W - size < kPadding || padding_ < 0) return marksOneByOne(line.view(), from, to);
        std::memset(line.data() + size, padding_, kPadding);
        // Up to three characters after the last start complete its keys.
        return marks(line.data(), from, std::min(to + kKey - 1, size));
    }

    // After `inserted` characters replaced others at index (0-based): the positions whose
    // four characters may now read differently, that is those that reach into the new
    // text or across the join.
    template <int W>
    Mask rescanChange(LineString<W>& line, int index, int inserted) const {
        return rescan(line, index - (kKey - 1), index + std::max(inserted, 1));
    }

private:
    template <std::size_t N>
    static constexpr std::array<std::string_view, N> keysOf(
        const std::array<std::string_view, N>& phrases) {
        std::array<std::string_view, N> keys{};
        for (std::size_t k = 0; k < N; ++k) keys[k] = keyOf(phrases[k]);
        return keys;
    }

    // The phrases whose key begins at `at`, with the padding behind the text: the four
    // tables' test of one position.
    Mask marksAt(const unsigned char* at) const {
        return at_[0][at[0]] & at_[1][at[1]] & at_[2][at[2]] & at_[3][at[3]];
    }

#if VERBALIX_KEY_CANDIDATES
    // scan() of a text with the padding behind it and room for the candidate search
    // behind that: the same four-table test as marks(), at the positions where a key may
    // begin only. Every position that begins a key is one of them, and the test of any
    // other marks nothing, so the marks are the same. The bytes past the padding are
    // read, and the candidates there dropped.
    VERBALIX_AVX2 Mask marksAtCandidates(const char* text, int size) const {
        const auto* chars = reinterpret_cast<const unsigned char*>(text);
        Mask found = 0;
        for (int base = 0; base < size; base += 64) {
            std::uint64_t starts = candidates_.startsIn64(text + base);
            if (size - base < 64) starts &= (std::uint64_t{1} << (size - base)) - 1;
            for (; starts != 0; starts &= starts - 1) {
                found |= marksAt(chars + base + std::countr_zero(starts));
            }
        }
        return found;
    }
#endif

    // The phrases whose key lies in [from, end) or starts there and reaches past the
    // end of the text, and some more in the characters up to the end of the last step;
    // text holds kPadding bytes of padding behind the text, and end is at most its size.
    // Left to be inlined: the filters are constants, so their tables lie at a fixed
    // address, each load takes its character as the index with no address computed
    // first, and the short phrases' masks become constants; `found` and the three masks
    // stay in registers (as the generated code shows).
    Mask marks(const char* text, int from, int end) const {
        // Each character completes the keys begun three places back, carries on those
        // begun one and two places back and begins its own: four loads, no search.
        Mask found = 0;
        Mask one = 0;    // phrases whose key's first character stands one place back
        Mask two = 0;    // phrases whose key's first two characters end one place back
        Mask three = 0;  // phrases whose key's first three characters end one place back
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
        const auto* chars = reinterpret_cast<const unsigned char*>(text);
        for (const unsigned char* at = chars + from; at < chars + end; at += kStep) {
            step(one, two, three, at[0]);
            step(three, one, two, at[1]);
            step(two, three, one, at[2]);
            step(one, two, three, at[3]);
            step(three, one, two, at[4]);
            step(two, three, one, at[5]);
        }
        // The keys still open end in the text's end or in padding, where only phrases
        // short enough can have begun: what three more padding bytes would complete.
        return found | (three & shortPhrases_[3]) | (two & shortPhrases_[2]) |
               (one & shortPhrases_[1]);
    }

    // The same marks without padding, for a line with no room for it: exact.
    Mask marksOneByOne(std::string_view text, int from, int to) const {
        const int size = static_cast<int>(text.size());
        Mask found = 0;
        for (int j = from; j < to; ++j) {
            Mask m = ~Mask{0};
            for (int i = 0; i < kKey; ++i) {
                // Past the end of the text only phrases short enough can have begun.
                const int at = j + i;
                m &= at < size
                         ? at_[i][static_cast<unsigned char>(text[static_cast<std::size_t>(at)])]
                         : shortPhrases_[i];
            }
            found |= m;
        }
        return found;
    }

    KeyStartCandidates candidates_;
    std::array<std::array<Mask, 256>, kKey> at_{};
    std::array<Mask, kKey> shortPhrases_{};  // those shorter than i + 1 characters
    int padding_ = -1;                       // a byte in no key, if there is one
};

}  // namespace verbalix::detail
