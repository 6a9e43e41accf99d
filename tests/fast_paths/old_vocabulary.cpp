// SPDX-License-Identifier: MIT
#include "generated_lines.h"
#include "oldstyle/phrase_table.h"
#include "oldstyle/word_list.h"

namespace verbalix::test {

// The kit is built on the core's own names.
using namespace verbalix::detail;

std::vector<std::string> oldFashionedVocabulary() {
    std::vector<std::string> words;
    for (const auto& row : kOldFashionedPhraseRows) {
        words.emplace_back(row.phrase);
        words.emplace_back(row.replacement);
        // A phrase behind its own cut-off start, which its replacement may complete again.
        for (std::size_t cut = 1; cut < row.phrase.size(); ++cut) {
            words.push_back(std::string(row.phrase.substr(0, cut)) + std::string(row.phrase));
        }
    }
    for (const auto& row : kOldFashionedWordList) words.emplace_back(row.key);
    return words;
}

}  // namespace verbalix::test
