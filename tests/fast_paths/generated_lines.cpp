// SPDX-License-Identifier: MIT
#include "generated_lines.h"

#include "text/characters.h"
#include "text/line_string.h"

namespace verbalix::test {

// The kit is built on the core's own names.
using namespace verbalix::detail;

// Builds repeatable pseudo-random test lines. The constructor gathers both styles' vocabularies
// and some hand-picked words and punctuation into one pool; next() draws from it by index, alters
// some words and joins them, and generatedText() strings such lines together with mixed line ends.
// The choices come from one seeded generator, so changing the pool's order or size, or the draws,
// changes what a seed yields.
LineMaker::LineMaker(std::uint32_t seed) : random_(seed), words_(oldFashionedVocabulary()) {
    for (std::string& word : modernVocabulary()) words_.push_back(std::move(word));
    for (const char* word : {"Over", "over", "hover", "person", "people", "man", "men", "I", "i",
                             "THEREFORE", "therefore", "you", "YOU", "strange", "salesperson",
                             "townspeople", "chairman", "women"}) {
        words_.emplace_back(word);
    }
    for (const char* piece : {".", ". ", ".  ", "!", "! ", "?", ",", "\"", "'", "-", "\t", "\t\t",
                              "3.5", "\xe9", "\x01", "  ", "Dear", "Amen!  "}) {
        words_.emplace_back(piece);
    }
}

std::string LineMaker::next() {
    std::string line;
    const int pieces = pick(8) == 0 ? 0 : pick(40);
    for (int i = 0; i < pieces && line.size() < kLineWidth; ++i) {
        std::string word = words_[static_cast<std::size_t>(pick(static_cast<int>(words_.size())))];
        const int shape = pick(10);
        // The size test keeps pick's argument at 1 or more, as pick divides by it; a five-letter
        // word is cut to between 1 and 4 letters.
        if (shape == 2 && word.size() > 1) {
            // A phrase cut short, which a replacement after it may complete.
            const int length = 1 + pick(static_cast<int>(word.size()) - 1);
            word.resize(static_cast<std::size_t>(length));
        } else if (shape == 0) {
            for (char& c : word)
                c = static_cast<char>(upperCaseLetter(static_cast<unsigned char>(c)));
        } else if (shape == 1 && !word.empty()) {
            word[0] = static_cast<char>(upperCaseLetter(static_cast<unsigned char>(word[0])));
        }
        line += word;
        // Join 5 adds nothing, so the next word touches the cut one; other words get a blank four
        // times in six.
        const int join = shape == 2 ? 5 : pick(6);
        if (join < 4) line += ' ';
        if (join == 4) line += ". ";
    }
    // The 12 characters put in replace 12, so the line stays exactly kLineWidth long.
    if (pick(20) == 0) line = std::string(kLineWidth, 'x').replace(100, 12, "in this way.");
    if (line.size() > kLineWidth) line.resize(kLineWidth);
    return line;
}

std::string generatedText(std::uint32_t seed, int lines) {
    LineMaker maker(seed);
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += maker.next();
        // Where both tests hold, as at i = 38, LF wins.
        text += i % 7 == 3 ? "\n" : (i % 11 == 5 ? "\r" : "\r\n");
    }
    return text;
}

}  // namespace verbalix::test
