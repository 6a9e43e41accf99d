// SPDX-License-Identifier: MIT
// Generated lines that are dense in what the translators look for: every phrase, fragment,
// key and replacement of both styles, in any case, glued into words or apart, with
// sentence ends, tabs, 8-bit bytes and lines of up to 255 characters.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace verbalix::test {

// The texts of each style's tables (the two styles' headers cannot meet in one file).
std::vector<std::string> oldFashionedVocabulary();
std::vector<std::string> modernVocabulary();

class LineMaker {
public:
    explicit LineMaker(std::uint32_t seed);
    // A line of random vocabulary joined by a blank, by nothing (so that phrases form
    // across words) or by a sentence end; now and then a word changes case.
    std::string next();

private:
    int pick(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    std::mt19937 random_;
    std::vector<std::string> words_;
};

// Lines as a text file holds them: each ended by CR LF, LF or a lone CR.
std::string generatedText(std::uint32_t seed, int lines);

}  // namespace verbalix::test
