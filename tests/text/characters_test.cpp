// SPDX-License-Identifier: MIT
#include "text/characters.h"

#include <gtest/gtest.h>

#include <string>

namespace verbalix::detail {
namespace {

// Checks the character helpers. The case and word-character tests run through all 256 byte values,
// so that a wrong bound at either end of a range shows, while the text and line tests pick out
// bytes that are easily mishandled.
TEST(Characters, CaseChangesOnlyTouchAsciiLetters) {
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        EXPECT_EQ(upperCaseLetter(byte), lower ? c - 32 : c) << c;
        EXPECT_EQ(lowerCaseLetter(byte), upper ? c + 32 : c) << c;
    }
}

TEST(Characters, UpperCaseTextKeepsLengthAndOtherBytes) {
    // The two NULs come from a counted string because a literal would end at the first one. The z
    // behind them shows that the conversion does not stop at a NUL.
    const std::string in = std::string("abc XYZ 09'-\x80\xE9\xFF") + std::string(2, '\0') + "z";
    const Line out = upperCaseText(in);
    EXPECT_EQ(out.view(), std::string("ABC XYZ 09'-\x80\xE9\xFF") + std::string(2, '\0') + "Z");
    EXPECT_EQ(upperCaseText("").length(), 0);
}

TEST(Characters, WordCharactersAreTheApostropheAndAsciiLetters) {
    std::string members;
    for (int c = 0; c < 256; ++c) {
        if (isWordCharacter(c)) members += static_cast<char>(c);
    }
    EXPECT_EQ(members, "'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // charAt gives -1 outside a line, so a scan that runs off either end must find no word
    // character there.
    EXPECT_FALSE(isWordCharacter(-1));
}

TEST(Characters, BlankLinesHoldOnlyBlanksAndTabs) {
    EXPECT_TRUE(isBlankLine(""));
    EXPECT_TRUE(isBlankLine(" \t \t"));
    // A carriage return left on a line makes it count as text.
    EXPECT_FALSE(isBlankLine("\r"));
    EXPECT_FALSE(isBlankLine("\f"));
    EXPECT_FALSE(isBlankLine("\xA0"));
    EXPECT_FALSE(isBlankLine("  x  "));
}

TEST(Characters, RepeatChar) {
    EXPECT_EQ(repeatChar(' ', 0).length(), 0);
    EXPECT_EQ(repeatChar(' ', 8).view(), "        ");
    EXPECT_EQ(repeatChar('x', 255).length(), 255);
}

}  // namespace
}  // namespace verbalix::detail
