// SPDX-License-Identifier: MIT
// The remarks with which the modern style pads a text: the disclaimer at the top, the
// openers and hedges put before sentences, the caveats after paragraphs and the closing
// remark at the end. Every text is written exactly as it stands here, blanks included.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "text/line_string.h"

namespace verbalix::detail {

// clang-format off

inline constexpr int kHedgeWidth = 25;
inline constexpr int kCaveatWidth = 140;
inline constexpr int kClosingRemarkWidth = 255;
inline constexpr int kCaveatCount = 61;
inline constexpr int kClosingRemarkCount = 4;
inline constexpr int kHedgeCount = 15;

// Between an inserted hedge and the word it stands before.
inline constexpr std::string_view kHedgeGap = "  ";

inline constexpr std::array<std::string_view, 2> kDisclaimer{
    "        Please be aware that the following may, or may not, be",
    "        offensive to some readers.",
};

// Tried in this order; the scan steps over an inserted opener by its length.
inline constexpr std::array<std::string_view, 3> kSentenceOpeners{
    "In general, ",
    "Generally speaking, ",
    "Mostly, ",
};

inline constexpr std::array<std::string_view, kHedgeCount> kHedgeSentences{
    "What do you think?",
    "I don't know.",
    "I have no idea.",
    "It's very difficult",
    "I think so.",
    "It beats me.",
    "Or not.",
    "Who knows?",
    "Perhaps.",
    "Or so it seems.",
    "It's a grey area.",
    "Sorry.",
    "Please excuse me.",
    "Is that impossible?",
    "Is that right?",
};

// Appended to the run-time caveat list in this order.
inline constexpr std::array<std::string_view, kCaveatCount> kCaveatSentences{
    "But of course I would like to stress that this is only my opinion.",
    "Or so it seems to me.",
    "Or as far as I can tell.",
    "At least, this is my hypothesis.",
    "Tentatively speaking of course.",
    "Hypothetically speaking of course.",
    "Or not, as the case may be.",
    "Or at least, this is how I imagine it to be.",
    "Or so I have heard.",
    "Or so I am told.",
    "But not in every case.",
    "Or at least, I think so.",
    "Of course, this is only in most cases, not in all cases.",
    "Don't you think?",
    "Don't you agree?",
    "I don't believe this, but I have no doubt that it is true.",
    "What do you think?",
    "What are your thoughts on this?",
    "I don't know.",
    "I have no idea.",
    "I don't have a clue.",
    "I wouldn't have clue.",
    "It beats me.",
    "It's very complicated, I think.",
    "Anyway, that's my opinion.",
    "Oh well, it's food for thought.",
    "Anyway, it's an interesting area.",
    "At least, it should stimulate debate.",
    "Oh well, it's an idea.",
    "It's something to think about.",
    "It's a grey area.",
    "It's not a black and white issue.",
    "It seems that the more we know about these things the less we understand.",
    "But we are only just coming to understand these things, possibly.",
    "Although I can't pretend to be an expert.",
    "Though I'm not claiming this is the be all and end all.",
    "But of course, I don't pretend to know all the answers, I'm just posing a few questions.",
    "Sorry.",
    "Please excuse me.",
    "Or so I am inclined to think.",
    "Or so I am led to believe.",
    "I apologize if I have offended anyone in any way.",
    "I apologize if I am repeating myself.",
    "I'll ask my wife.",
    "It's an interesting question.",
    "My wife thinks I'm the most intelligent person on the planet.",
    "My wife thinks so too.",
    "My wife is the most beautiful woman in the world.",
    "I actually disagree with my wife on this point.",
    "Though I understand this is a controversial issue, and not everyone will agree.",
    "Far be it for me to seek to change the way anyone thinks in any way.",
    "This seems to be the general consensus, here, at the current time.",
    "The older I grow, the less I know.",
    "Although I wouldn't presume to cast doubt on the ideas anyone else has had on this issue.",
    "Is that alright?",
    "At least, that's how it looks from where I'm standing.",
    "That's what it seems to suggest to me.",
    "Of course, the above is only one of many different sides to this question.",
    "Is that impossible?",
    "I would wish to enter a discussion on this point, but it's beyond the scope and "
     "the parameters of this current work.",
    "I should emphasize that I have no definite conclusions about this.",
};

// Appended to the run-time closing-remark list in this order.
inline constexpr std::array<std::string_view, kClosingRemarkCount> kClosingRemarks{
    "This is only a tentative first step, but you have to start somewhere.  Anyway, "
     "it's not the answer that's important, but the search.",
    "I definitely feel that it is the considered opinion that, taking everything "
     "into account, and weighing up all the pro's and con's, there is a general "
     "consensus that, as far as can be known, there is no conclusive answer to this "
     "question, as yet.",
    "I'd like to thank my wife for being an invaluable help to me with this "
     "manuscript; for being my inspiration when I couldn't see the light at the end "
     "of the tunnel, for being my typist, cook, soundboard, mentor and editor.",
    "I wouldn't have been able to finish this piece without the considerate and "
     "guiding hand of my good friend Professor Tarrock, who put this work through a "
     "final, rigorous editing, cutting its size by at least fifty percent.",
};

// A list of fixed capacity filled on the first translation of the run: each text is appended
// at the next entry, cut to the list's width. The storage is one block the caller took.
template <int Width>
class RemarkList {
public:
    using Entry = LineString<Width>;

    explicit RemarkList(std::span<Entry> storage) : entries_(storage) {}

    std::uint16_t count() const { return count_; }
    // Beyond the capacity a text is ignored rather than written past the block.
    void append(std::string_view text) {
        if (count_ >= entries_.size()) return;
        assignTruncated(text, entries_[count_]);
        ++count_;
    }
    // Entries are numbered from 1.
    const Entry& entry(int number) const { return entries_[number - 1]; }

private:
    std::span<Entry> entries_;
    std::uint16_t count_ = 0;
};

using CaveatList = RemarkList<kCaveatWidth>;
using ClosingRemarkList = RemarkList<kClosingRemarkWidth>;

void fillCaveatSentences(CaveatList& list);
void fillClosingRemarks(ClosingRemarkList& list);

// clang-format on

}  // namespace verbalix::detail
