// SPDX-License-Identifier: MIT
#include "generated_lines.h"
#include "modern/modern_line.h"
#include "modern/word_list.h"

namespace verbalix::test {

// The kit is built on the core's own names.
using namespace verbalix::detail;

std::vector<std::string> modernVocabulary() {
    std::vector<std::string> words;
    for (const auto& row : kModernPhraseRows) {
        words.emplace_back(row.phrase);
        words.emplace_back(row.replacement);
        // A phrase behind its own cut-off start, which its replacement may complete again.
        for (std::size_t cut = 1; cut < row.phrase.size(); ++cut) {
            words.push_back(std::string(row.phrase.substr(0, cut)) + std::string(row.phrase));
        }
    }
    for (const auto& row : kModernWordList) {
        words.emplace_back(row.key);
        words.emplace_back(row.replacement);
    }
    return words;
}

}  // namespace verbalix::test
