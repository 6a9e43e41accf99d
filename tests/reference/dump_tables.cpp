// SPDX-License-Identifier: MIT
// Prints every table of both translators, as the translators build them, as one JSON object
// on stdout. The reference translator reads this instead of keeping a second copy of the
// texts. Keys are printed as added, before upper-casing.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "modern/fixed_texts.h"
#include "modern/modern_line.h"
#include "modern/word_list.h"
#include "tests/reference/json_text.h"
#include "tests/reference/old_tables_json.h"

namespace verbalix::detail {
namespace {

void appendModernTablesJson(std::string& out) {
    appendJsonName(out, "modern");
    out += '{';

    // Filled in the order of a modern translation: words, caveats, phrases, remarks.
    std::vector<ModernWordTable::Entry> words(kModernWordCount);
    ModernWordTable wordList{std::span(words)};
    fillModernWordList(wordList);
    appendJsonName(out, "wordList");
    appendJsonPairs(
        out, wordList.count(), [&](int i) { return wordList.key(i).view(); },
        [&](int i) { return wordList.replacement(i).view(); });

    std::vector<CaveatList::Entry> caveatStorage(kCaveatCount);
    CaveatList caveats{std::span(caveatStorage)};
    fillCaveatSentences(caveats);
    appendJsonName(out, "caveats");
    appendJsonTexts(out, caveats.count(), [&](int i) { return caveats.entry(i).view(); });

    std::vector<PhrasePair> phraseStorage(kModernPhraseCount);
    ModernPhraseTable phrases{std::span(phraseStorage)};
    fillModernPhraseTable(phrases);
    appendJsonName(out, "phrases");
    appendJsonPairs(
        out, phrases.count(), [&](int i) { return phrases.row(i).phrase.view(); },
        [&](int i) { return phrases.row(i).replacement.view(); });

    std::vector<ClosingRemarkList::Entry> remarkStorage(kClosingRemarkCount);
    ClosingRemarkList remarks{std::span(remarkStorage)};
    fillClosingRemarks(remarks);
    appendJsonName(out, "closingRemarks");
    appendJsonTexts(out, remarks.count(), [&](int i) { return remarks.entry(i).view(); });

    appendJsonName(out, "disclaimer");
    appendJsonTexts(out, static_cast<int>(kDisclaimer.size()),
                    [](int i) { return kDisclaimer[i - 1]; });
    appendJsonName(out, "openers");
    appendJsonTexts(out, static_cast<int>(kSentenceOpeners.size()),
                    [](int i) { return kSentenceOpeners[i - 1]; });
    appendJsonName(out, "hedges");
    appendJsonTexts(out, static_cast<int>(kHedgeSentences.size()),
                    [](int i) { return kHedgeSentences[i - 1]; });
    out += '}';
}

}  // namespace
}  // namespace verbalix::detail

int main() {
    std::string json = "{";
    verbalix::detail::appendOldTablesJson(json);
    verbalix::detail::appendModernTablesJson(json);
    json += "}\n";
    std::fwrite(json.data(), 1, json.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
