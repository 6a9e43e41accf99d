// SPDX-License-Identifier: MIT
// KeyStartMap: where keys may begin in a whole block of input, found once for all the lines
// in it.
//
// A line's own search for key starts pays, on every line, for setting up the search and
// for the rest of its last 64 positions. Found over a kilobyte of the input block at once,
// the candidates cost the same per byte and next to nothing per line; a line read from the
// block takes the bits of its own place. Only the chunks that lines ask for are searched
// (a line whose tabs are expanded first cannot use them). The candidates of a position
// depend only on the four bytes from it, and the bytes of a line are the block's bytes at
// its place, so every key that begins in the line makes a candidate bit there: a key that
// ends inside the line has the same bytes in the block, and one that is shorter than four
// characters lets any byte stand behind it (KeyStartCandidates). What follows the line in
// the block only adds candidates, which the exact test then drops.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/key_start_candidates.h"

namespace verbalix::detail {

class KeyStartMap {
public:
    // The largest block a map can hold, and how much of it is searched at once.
    static constexpr std::size_t kMaxBlock = 65536;
    static constexpr std::size_t kChunk = 1024;

    // Makes this the map of the block, with nothing searched yet; false (the map then
    // holds nothing) where the block is larger than a map holds or the processor has no
    // fast search. The block must stay as it is while the map is used.
    bool reset(const KeyStartCandidates& candidates, const char* block, std::size_t size) {
        candidates_ = &candidates;
        block_ = block;
        size_ = size;
        searched_ = 0;
        built_ = size <= kMaxBlock && KeyStartCandidates::available();
        return built_;
    }

    bool built() const { return built_; }

    // Searches the chunks of [from, from + length) not searched yet (a text of at most a
    // chunk, so the first and the last): the lines that ask are the ones searched, whole
    // chunks at a time.
    void cover(std::size_t from, std::size_t length) {
        if (length == 0) return;
        const std::uint64_t wanted = std::uint64_t{1} << (from / kChunk) |
                                     std::uint64_t{1} << ((from + length - 1) / kChunk);
        if ((searched_ & wanted) == wanted) return;
#if VERBALIX_KEY_CANDIDATES
        for (std::uint64_t left = wanted & ~searched_; left != 0; left &= left - 1) {
            searchChunk(static_cast<std::size_t>(std::countr_zero(left)));
        }
        searched_ |= wanted;
#endif
    }

    // The OR of valueAt(p) over every candidate p in [0, length) of the text at `from` in
    // the block, which cover() has searched; 64 positions a step, each step's bits taken
    // from the two words they lie in. The first two candidates of a step are taken without
    // a branch: whether a line holds a candidate is close to a coin toss, and few hold
    // more than two. Where a step has fewer, valueAt is called at the step's first
    // position instead and its value dropped, so it must take any position of the text.
    template <class ValueAt>
    std::uint64_t orAtStarts(std::size_t from, std::size_t length, ValueAt valueAt) const {
        std::uint64_t found = 0;
        for (std::size_t done = 0; done < length; done += 64) {
            const std::size_t at = from + done;
            const std::size_t shift = at % 64;
            // The next word's bits above the shift (none when it is 0, by two shifts); any
            // that lie past the text are dropped with the rest of the step.
            std::uint64_t bits = words_[at / 64] >> shift | (words_[at / 64 + 1] << 1)
                                                                << (63 - shift);
            const std::size_t taken = std::min<std::size_t>(64, length - done);
            bits &= ~std::uint64_t{0} >> (64 - taken);
            const auto step = static_cast<int>(done);
            for (int first = 0; first < 2; ++first) {
                const std::uint64_t kept = std::uint64_t{0} - std::uint64_t{bits != 0};
                found |= valueAt(step + (std::countr_zero(bits) & 63)) & kept;
                bits &= bits - 1;
            }
            for (; bits != 0; bits &= bits - 1) found |= valueAt(step + std::countr_zero(bits));
        }
        return found;
    }

private:
    static_assert(kMaxBlock / kChunk <= 64, "one bit a chunk");

#if VERBALIX_KEY_CANDIDATES
    VERBALIX_AVX2 void searchChunk(std::size_t chunk) {
        constexpr std::size_t kReach = KeyStartCandidates::kReach;
        std::size_t base = chunk * kChunk;
        const std::size_t end = std::min(size_, base + kChunk);
        for (; base < end && base + kReach <= size_; base += 64) {
            words_[base / 64] = candidates_->startsIn64(block_ + base);
        }
        if (base < end) {
            // The block's last steps read from a copy, so that nothing past it is read.
            char tail[std::size_t{2} * 64 + kReach] = {};
            std::memcpy(tail, block_ + base, size_ - base);
            for (std::size_t t = 0; base < end; base += 64, t += 64) {
                words_[base / 64] = candidates_->startsIn64(tail + t);
            }
        }
        // The word after the last one searched is read with it (its bits then dropped): it
        // holds zeros until its own chunk is searched.
        if (base / kChunk < 64 && ((searched_ >> (base / kChunk)) & 1) == 0) {
            words_[base / 64] = 0;
        }
    }
#endif

    const KeyStartCandidates* candidates_ = nullptr;
    const char* block_ = nullptr;
    std::size_t size_ = 0;
    std::uint64_t searched_ = 0;  // bit c: chunk c has been searched
    bool built_ = false;
    // One word more than a full block fills: a step's second word may lie past the block.
    std::array<std::uint64_t, kMaxBlock / 64 + 1> words_;
};

// Where a line's key starts were found already: the map of its block and the line's place
// in it; none (a null map) where the line searches its own.
struct KeyStarts {
    const KeyStartMap* map = nullptr;
    std::size_t from = 0;
};

}  // namespace verbalix::detail
