// SPDX-License-Identifier: MIT
// The fast text helpers against the plain operations they stand for, on many small texts
// whose alphabet holds the characters at the edges of each test ('@' and '[' around the
// capitals, '`' and '{' around the small letters, bytes above 127).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "text/blank_line.h"
#include "text/characters.h"
#include "text/find_text_fast.h"
#include "text/line_replace.h"
#include "text/line_string.h"
#include "text/short_replace.h"
#include "text/word_runs.h"

namespace verbalix::detail {
namespace {

constexpr std::string_view kAlphabet = "aAzZ'@[`{ \t.!-\x80\xc1\xe1";

std::string randomText(std::mt19937& random, int maxLength, std::string_view alphabet) {
    std::string text(random() % static_cast<unsigned>(maxLength + 1), ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    return text;
}

// The plain answer to "may the word at start follow a sentence end?": a '.' or '!' two or
// three places before it.
bool followsSentenceEnd(std::string_view text, int start) {
    for (int back = 2; back <= 3; ++back) {
        if (start - back < 0) continue;
        const char c = text[static_cast<std::size_t>(start - back)];
        if (c == '.' || c == '!') return true;
    }
    return false;
}

TEST(WordRuns, AgreeWithTheCharacterClassAtEveryPositionAndCapacity) {
    std::mt19937 random(3);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(random, 40, kAlphabet);
        const int size = static_cast<int>(text.size());
        // The buffer behind the text holds word characters, which must never be taken
        // for part of it.
        const int capacity = size + static_cast<int>(random() % 20);
        std::string buffer = text + std::string(static_cast<std::size_t>(capacity - size), 'a');
        for (int from = 0; from <= size; ++from) {
            int word = from;
            while (word < size && !isWordCharacter(static_cast<unsigned char>(text[word]))) ++word;
            int delimiter = from;
            while (delimiter < size &&
                   isWordCharacter(static_cast<unsigned char>(text[delimiter]))) {
                ++delimiter;
            }
            ASSERT_EQ(findWordCharacter(buffer.data(), from, size, capacity), word)
                << text << " @" << from;
            ASSERT_EQ(findWordDelimiter(buffer.data(), from, size, capacity), delimiter)
                << text << " @" << from;
            // The word from here: its start, and the first delimiter after that.
            int end = word;
            while (end < size && isWordCharacter(static_cast<unsigned char>(text[end]))) ++end;
            const WordSpan found = findWord(buffer.data(), from, size, capacity);
            ASSERT_EQ(found.start, word) << text << " @" << from;
            ASSERT_EQ(found.end, end) << text << " @" << from;
            // The same word, and no sentence end two or three places before it where the
            // search says there is none.
            const ScannedWord scanned = findWordAfterCursor(buffer.data(), from, size, capacity);
            ASSERT_EQ(scanned.start, word) << text << " @" << from;
            ASSERT_EQ(scanned.end, end) << text << " @" << from;
            if (word < size && followsSentenceEnd(text, word)) {
                ASSERT_TRUE(scanned.mayFollowSentenceEnd) << text << " @" << from;
            }
        }
    }
}

// The word masks against the character class: a scan's walk from every position of lines
// long enough for several masks and words across their ends, jumps back, changes that
// forget the masks, and lines too narrow for a mask near their end; the bytes behind the
// text are words, which must never be taken for part of it.
template <int W>
void checkWordMaskWalks(std::mt19937& random) {
    for (int round = 0; round < 300; ++round) {
        std::string behind;
        while (behind.size() < W) behind += "aaaaa ";
        auto line = std::make_unique<LineString<W>>(behind);
        const std::string text = randomText(random, std::min(W, 200), kAlphabet);
        *line = text;
        WordMask<W> mask;
        for (int from = 1; from <= line->length() + 1; ++from) {
            if (random() % 16 == 0) {
                // A change where the scan has been: the masks are forgotten.
                const int at = 1 + static_cast<int>(random() % static_cast<unsigned>(from));
                if (at <= line->length())
                    line->setChar(
                        at, static_cast<unsigned char>(kAlphabet[random() % kAlphabet.size()]));
                mask.forget();
            }
            if (random() % 16 == 0)
                from = 1 + static_cast<int>(random() % static_cast<unsigned>(from));
            const std::string_view now = line->view();
            const int size = line->length();
            int start = from - 1;
            while (start < size && !isWordCharacter(static_cast<unsigned char>(now[start])))
                ++start;
            int end = start;
            while (end < size && isWordCharacter(static_cast<unsigned char>(now[end]))) ++end;
            const ScannedWord found = mask.next(*line, from);
            if (start >= size) {
                ASSERT_GT(found.start, size) << now << " @" << from;
                continue;
            }
            ASSERT_EQ(found.start, start + 1) << now << " @" << from;
            ASSERT_EQ(found.end, end + 1) << now << " @" << from;
            if (followsSentenceEnd(now, start)) {
                ASSERT_TRUE(found.mayFollowSentenceEnd) << now << " @" << from;
            }
        }
    }
}

TEST(WordMask, WalksTheWordsTheCharacterClassGives) {
    std::mt19937 random(9);
    checkWordMaskWalks<80>(random);
    checkWordMaskWalks<256>(random);
    checkWordMaskWalks<1024>(random);
}

TEST(FindTextIn, AgreesWithFindTextFromEveryStart) {
    std::mt19937 random(4);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = randomText(random, 40, "ab a");
        std::string sub = randomText(random, 4, "ab ");
        const int size = static_cast<int>(text.size());
        const int capacity = size + static_cast<int>(random() % 24);
        // Behind the text the pattern itself, which must not be found there.
        std::string buffer = text;
        while (static_cast<int>(buffer.size()) < capacity) buffer += sub.empty() ? "a" : sub;
        buffer.resize(static_cast<std::size_t>(capacity));
        for (int from = 1; from <= size + 1; ++from) {
            const int plain =
                findText(sub, std::string_view(text).substr(static_cast<std::size_t>(from - 1)));
            const int expected = plain == 0 ? 0 : plain + from - 1;
            ASSERT_EQ(findTextIn(sub, buffer.data(), size, capacity, from), expected)
                << "'" << sub << "' in '" << text << "' from " << from;
        }
    }
}

// replaceRange equals deleteRange then insertText, the cuts at the width included.
TEST(ReplaceRange, EqualsDeleteThenInsertAlsoWhereTheWidthCuts) {
    std::mt19937 random(5);
    for (int round = 0; round < 3000; ++round) {
        const std::string start = randomText(random, 10, "abc");
        const std::string text = randomText(random, 6, "XY");
        for (int index = -1; index <= 12; ++index) {
            for (int count = -1; count <= 12; ++count) {
                LineString<10> fast(start);
                LineString<10> plain(start);
                replaceRange(fast, index, count, text);
                deleteRange(plain, index, count);
                insertText(text, plain, index);
                ASSERT_EQ(fast.view(), plain.view())
                    << start << " index " << index << " count " << count << " text " << text;
            }
        }
    }
}

// Lines long enough for the rest to move in whole blocks, left and right, overlapping or
// not, up to the last block that still fits in front of the width; made on the heap so
// that a block read or written past the buffer is one past its allocation.
TEST(ReplaceRange, MovesTheRestInBlocksLikeDeleteThenInsert) {
    constexpr int kWidth = 200;
    std::mt19937 random(8);
    for (int round = 0; round < 3000; ++round) {
        const std::string start = randomText(random, kWidth, "abcdefgh");
        const std::string text = randomText(random, 70, "XY");
        const int index = 1 + static_cast<int>(random() % (start.size() + 1));
        const int count = 1 + static_cast<int>(random() % 80);
        auto fast = std::make_unique<LineString<kWidth>>(start);
        auto plain = std::make_unique<LineString<kWidth>>(start);
        replaceRange(*fast, index, count, text);
        deleteRange(*plain, index, count);
        insertText(text, *plain, index);
        ASSERT_EQ(fast->view(), plain->view())
            << start << " index " << index << " count " << count << " text " << text;
    }
}

// Texts of blanks and tabs with at most one other character, at widths that end inside a
// block, with a non-blank behind the text that must not count.
template <int W>
void expectBlankLineInAgrees(std::mt19937& random) {
    for (int round = 0; round < 2000; ++round) {
        std::string text = randomText(random, W, " \t");
        if (!text.empty() && random() % 2 == 0)
            text[random() % text.size()] = "x\n\x80"[random() % 3];
        auto line = std::make_unique<LineString<W>>(std::string(W, 'x'));
        *line = text;
        ASSERT_EQ(isBlankLineIn(*line), isBlankLine(text)) << W << " \"" << text << "\"";
    }
}

TEST(BlankLine, AgreesWithTheCharacterTestAtEveryWidth) {
    std::mt19937 random(9);
    expectBlankLineInAgrees<1>(random);
    expectBlankLineInAgrees<15>(random);
    expectBlankLineInAgrees<16>(random);
    expectBlankLineInAgrees<17>(random);
    expectBlankLineInAgrees<40>(random);
    expectBlankLineInAgrees<255>(random);
}

// replaceShortRange too, on a width where the block move fits for short lines and not for
// long ones, with rests of the line on both sides of the block's size; the text as a view
// and from LineStrings (copied in blocks of 16), the narrowest of them 16 wide.
TEST(ReplaceShortRange, EqualsDeleteThenInsertAtEveryPlaceAndWidth) {
    constexpr int kWidth = 2 * kShortRest + 40;
    std::mt19937 random(7);
    const auto expectSame = [](const std::string& start, int index, int count, auto text) {
        LineString<kWidth> fast(start);
        LineString<kWidth> plain(start);
        replaceShortRange(fast, index, count, text);
        deleteRange(plain, index, count);
        insertText(LineString<kWidth>(text).view(), plain, index);
        ASSERT_EQ(fast.view(), plain.view()) << start << " index " << index << " count " << count
                                             << " text " << LineString<kWidth>(text).view();
    };
    for (int round = 0; round < 300; ++round) {
        const std::string start = randomText(random, kWidth, "abc");
        const std::string text = randomText(random, 40, "XY");
        const int length = static_cast<int>(start.size());
        for (int index = 0; index <= length + 1; ++index) {
            for (const int count : {0, 1, 2, 5, 17, kShortRest + 3}) {
                expectSame(start, index, count, std::string_view(text));
                expectSame(start, index, count, LineString<40>(text));
                expectSame(start, index, count, LineString<16>(text));
            }
        }
    }
}

}  // namespace
}  // namespace verbalix::detail
