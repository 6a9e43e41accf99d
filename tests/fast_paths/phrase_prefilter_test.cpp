// SPDX-License-Identifier: MIT
#include "text/phrase_prefilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fast_paths/reference_phrase_marks.h"
#include "modern/modern_line.h"
#include "oldstyle/old_fashioned_line.h"
#include "text/key_start_candidates.h"
#include "text/key_start_map.h"
#include "text/line_string.h"
#include "text/random_source.h"

namespace verbalix::detail {
namespace {

// Bits: 0 "ab", 1 "abc", 2 "b c", 3 "zzzzz", 4 "" (never marked).
constexpr PhrasePrefilter kFilter{std::array<std::string_view, 5>{"ab", "abc", "b c", "zzzzz", ""}};

// A working line holding text, with the rest of `whole` behind it where the buffer is
// never looked at, so that those bytes would show if the filter read them.
template <int W>
LineString<W> lineOf(std::string_view whole, std::size_t size) {
    LineString<W> line{whole};
    line.setLength(static_cast<int>(size));
    return line;
}

TEST(PhrasePrefilter, KeysAreTheFourCharactersAroundTheFirstBlankOrTheStart) {
    const struct {
        std::string_view phrase;
        std::string_view key;
    } cases[] = {
        {"you have", "ou h"},       {"in this way", "in t"}, {"are doing", "re d"},
        {"I think", "I th"},        {"a woman", "a wo"},     {"he or she or it", "he o"},
        {"right-hand man", "nd m"}, {"person", "pers"},      {"my", "my"},
        {"ab  c", "ab  "},          {" abc", " abc"},        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PhrasePrefilter::keyOf(c.phrase), c.key) << c.phrase;
}

TEST(PhrasePrefilter, MarksThePhrasesWhoseKeyOccursInTheLine) {
    const struct {
        std::string_view text;
        PhrasePrefilter::Mask expected;
    } cases[] = {
        {"", 0},
        {"a", 0},
        {"xab", 0b0001},  // a two-character phrase right at the end
        {"abc", 0b0011},
        {"b cd", 0b0100},
        {"zzzz", 0b1000},  // only the first four characters are tested
        {"zzz", 0},
        {"ABC", 0},  // case counts
        {"xx b c abc", 0b0111},
    };
    for (const auto& c : cases) {
        LineString<64> line{c.text};
        EXPECT_EQ(kFilter.scan(line), c.expected) << c.text;
    }
    // What stands behind the text is not part of it.
    auto cut = lineOf<64>("zzzab c", 2);
    EXPECT_EQ(kFilter.scan(cut), 0u);
}

using reference::plainMarks;

// "zzab cz" is marked by "ab c", "zc abc" by "c ab".
constexpr std::array<std::string_view, 8> kPhrases{"ab",   "abc", "b c",     "zzzzz",
                                                   "cab ", "c",   "zzab cz", "zc abc"};
constexpr PhrasePrefilter kMany{kPhrases};

// Every range of texts up to a dozen characters long, in a line with room for the padding
// (W = 32) and in one where the longer texts leave none (W = 14): the marks hold every
// prefix that starts in the range and none that starts beyond the overshoot; the whole
// line's marks are exact.
template <int W>
void checkEveryRange() {
    const std::string_view texts[] = {"abcabcab c z", "zzzzzzzzzzzz", "cab abc b cab", "c",
                                      "b cb cb cb c", "abzzzzcab  c", "c abzc ab cz"};
    for (const std::string_view whole : texts) {
        for (std::size_t size = 0; size <= whole.size(); ++size) {
            const std::string_view text = whole.substr(0, size);
            auto line = lineOf<W>(whole, size);
            ASSERT_EQ(kMany.scan(line), plainMarks(kPhrases, text, 0, static_cast<int>(size)))
                << '"' << text << '"';
            const int n = static_cast<int>(size);
            for (int from = -1; from <= n; ++from) {
                for (int to = from; to <= n + 1; ++to) {
                    const PhrasePrefilter::Mask marks = kMany.rescan(line, from, to);
                    const PhrasePrefilter::Mask least = plainMarks(kPhrases, text, from, to);
                    const PhrasePrefilter::Mask most =
                        plainMarks(kPhrases, text, from, to + PhrasePrefilter::kOvershoot);
                    ASSERT_EQ(marks & least, least)
                        << '"' << text << "\" [" << from << ", " << to << ")";
                    ASSERT_EQ(marks & ~most, 0u)
                        << '"' << text << "\" [" << from << ", " << to << ")";
                    ASSERT_EQ(line.view(), text);
                }
            }
        }
    }
}

TEST(PhrasePrefilter, EveryRangeMarksWhatThePlainDefinitionMarks) {
    checkEveryRange<32>();
    checkEveryRange<14>();
}

// After a change the positions whose prefix reaches into the new text or across the join
// are marked again.
TEST(PhrasePrefilter, RescanAfterAChangeCoversEveryPositionItTouches) {
    // "a-c" -> "abc": the 'b' at 1 makes "ab" and "abc" at 0.
    LineString<32> changed{"abc"};
    EXPECT_EQ(kFilter.rescanChange(changed, 1, 1), 0b0011u);
    // "zzzz" deleted from "abzzzzc" leaves "abc": the join at 2 makes "abc" at 0.
    EXPECT_EQ(kFilter.rescanChange(changed, 2, 0), 0b0011u);
    // "b c" inserted at 4 of "ab xxxx": positions 1 to 6; the "ab" at 0 is not looked at.
    LineString<32> inserted{"ab xb cxxx"};
    EXPECT_EQ(kFilter.rescanChange(inserted, 4, 3), 0b0100u);
}

// Sixty-four phrases of four characters can take every byte value, leaving none to pad
// the line with; the marks are then found without padding, and still exact.
TEST(PhrasePrefilter, PhrasesThatUseEveryByteStillMarkExactly) {
    static const auto bytes = [] {
        std::array<char, 256> all{};
        for (std::size_t c = 0; c < all.size(); ++c) all[c] = static_cast<char>(255 - c);
        return all;
    }();
    std::array<std::string_view, 64> phrases{};
    for (std::size_t k = 0; k < phrases.size(); ++k) phrases[k] = {bytes.data() + 4 * k, 4};
    static const PhrasePrefilter filter{phrases};
    const std::string_view whole{bytes.data() + 6, 12};  // the ends of 1 and 3, 2 whole
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        auto line = lineOf<64>(whole, size);
        EXPECT_EQ(filter.scan(line),
                  plainMarks(phrases, whole.substr(0, size), 0, static_cast<int>(size)))
            << size;
    }
}

// Texts dense in the characters of both translators' keys, each character drawn from
// the keys, a few punctuation marks and bytes in none of them.
std::string randomKeyText(RandomSource& random, int length) {
    static constexpr std::string_view kCharacters =
        "   aeinorstuwyhdfgklmpvIOTNDLW'\".,!-\t\x80\xff\x1a";
    std::string text;
    for (int i = 0; i < length; ++i) {
        text += kCharacters[random.randomBelow(static_cast<std::uint16_t>(kCharacters.size()))];
    }
    return text;
}

// A position may begin a key only where the one-position test says so, and every
// occurrence of a key makes its position a candidate; the 64-position search gives that
// test's answer for every position.
TEST(KeyStartCandidates, EveryKeyIsACandidateAndTheSearchIsThePlainTest) {
    for (const std::span<const std::string_view> texts :
         {oldFashionedFilteredTexts(), modernFilteredTexts()}) {
        std::array<std::string_view, 64> keys{};
        for (std::size_t k = 0; k < texts.size(); ++k) keys[k] = PhrasePrefilter::keyOf(texts[k]);
        const KeyStartCandidates candidates{keys};
        for (const std::string_view key : keys) {
            if (key.empty()) continue;
            for (const char after : {'\0', ' ', 'x', '\xff'}) {
                const std::string text = std::string(key) + std::string(4, after);
                EXPECT_TRUE(
                    candidates.mayBegin(reinterpret_cast<const unsigned char*>(text.data())))
                    << key;
            }
        }
        if (!KeyStartCandidates::available()) continue;
#if VERBALIX_KEY_CANDIDATES
        RandomSource random(7);
        for (int round = 0; round < 200; ++round) {
            const std::string text = randomKeyText(random, KeyStartCandidates::kReach);
            const std::uint64_t starts = candidates.startsIn64(text.data());
            for (int j = 0; j < 64; ++j) {
                const bool candidate = ((starts >> j) & 1) != 0;
                ASSERT_EQ(candidate, candidates.mayBegin(
                                         reinterpret_cast<const unsigned char*>(text.data() + j)))
                    << round << ' ' << j;
            }
        }
#endif
    }
}

// Both translators' phrase filters with the texts they filter for.
struct TranslatorFilter {
    std::span<const std::string_view> texts;
    const PhrasePrefilter& filter;
};
std::array<TranslatorFilter, 2> translatorFilters() {
    return {{{oldFashionedFilteredTexts(), oldFashionedPhraseFilter()},
             {modernFilteredTexts(), modernPhraseFilter()}}};
}

// Both translators' filters on lines of every length up to 200 with room for the search
// behind them (and stale bytes there): the same marks as the plain definition, whichever
// way the processor lets the line be scanned.
TEST(PhrasePrefilter, TheTranslatorsFiltersMarkExactlyOnWideLines) {
    RandomSource random(11);
    for (const TranslatorFilter& f : translatorFilters()) {
        for (int size = 0; size <= 200; ++size) {
            for (int round = 0; round < 20; ++round) {
                const std::string whole = randomKeyText(random, size + 120);
                auto line = lineOf<512>(whole, static_cast<std::size_t>(size));
                const std::string_view text = std::string_view(whole).substr(0, size);
                ASSERT_EQ(f.filter.scan(line), plainMarks(f.texts, text, 0, size))
                    << '"' << text << '"';
                ASSERT_EQ(line.view(), text);
            }
        }
    }
}

// A block of lines, its key starts mapped once: each line's marks from the map, wherever
// it lies (first, last, across the map's words and chunks, up to the block's end), are the
// plain definition's.
TEST(PhrasePrefilter, MarksFromTheBlocksMapAreThoseOfTheLine) {
    RandomSource random(5);
    for (const TranslatorFilter& f : translatorFilters()) {
        for (const std::size_t blockSize : {std::size_t{0}, std::size_t{70}, std::size_t{3000}}) {
            std::string block;
            std::vector<std::pair<std::size_t, std::size_t>> lines;  // start, length
            while (block.size() < blockSize) {
                const int length = static_cast<int>(random.randomBelow(120));
                lines.emplace_back(block.size(), static_cast<std::size_t>(length));
                block += randomKeyText(random, length) + "\r\n";
            }
            // The last line ends with the block.
            lines.emplace_back(block.size(), 5);
            block += "my No";
            auto map = std::make_unique<KeyStartMap>();
            if (!f.filter.mapKeyStarts(*map, block.data(), block.size())) continue;
            for (const auto& [start, length] : lines) {
                const std::string_view text = std::string_view(block).substr(start, length);
                auto line = lineOf<512>(text, length);
                map->cover(start, length);
                ASSERT_EQ(f.filter.scanAtStarts(line, *map, start),
                          plainMarks(f.texts, text, 0, static_cast<int>(length)))
                    << '"' << text << '"';
            }
        }
    }
}

}  // namespace
}  // namespace verbalix::detail
