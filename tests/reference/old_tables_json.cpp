// SPDX-License-Identifier: MIT
#include "tests/reference/old_tables_json.h"

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "oldstyle/fixed_texts.h"
#include "oldstyle/phrase_table.h"
#include "oldstyle/word_list.h"
#include "tests/reference/json_text.h"

namespace verbalix::detail {

// Appends the old-fashioned tables to out as one object named "old": phrase pairs, word list,
// interjections, then single texts under their own names. The caller must have an object open in
// out, because appendJsonName looks at the last character and puts a comma first unless it is '{'.
// Phrases and interjections come straight from constant arrays, while the word list has to be
// filled before it is read.
void appendOldTablesJson(std::string& out) {
    appendJsonName(out, "old");
    out += '{';
    const auto& phrases = kOldFashionedPhraseRows;
    appendJsonName(out, "phrases");
    // The writers count from 1 and the array from 0, so i = 1 reads phrases[0].
    appendJsonPairs(
        out, static_cast<int>(phrases.size()), [&](int i) { return phrases[i - 1].phrase; },
        [&](int i) { return phrases[i - 1].replacement; });

    // The word list as the translator builds it: the -eth replacements made by the rule.
    std::vector<OldFashionedWordTable::Entry> storage(kOldFashionedWordCount);
    // The table works in storage through a span, so storage must outlive it and must not be
    // resized.
    OldFashionedWordTable table{std::span(storage)};
    fillOldFashionedWordList(table);
    appendJsonName(out, "wordList");
    appendJsonPairs(
        out, table.count(), [&](int i) { return table.key(i).view(); },
        [&](int i) { return table.replacement(i).view(); });

    appendJsonName(out, "interjections");
    appendJsonTexts(out, static_cast<int>(kInterjections.size()),
                    [](int i) { return kInterjections[i - 1]; });

    const std::pair<std::string_view, std::string_view> texts[] = {
        {"overCapital", kOverCapital},
        {"overSmall", kOverSmall},
        {"personFragment", kPersonFragment},
        {"personCompound", kPersonCompound},
        {"peopleFragment", kPeopleFragment},
        {"peopleCompound", kPeopleCompound},
        {"thereforeWord", kThereforeWord},
        {"ergo", kErgo},
        {"thus", kThus},
        {"youWord", kYouWord},
        {"ye", kYe},
        {"blessing", kBlessing},
    };
    for (const auto& [name, text] : texts) {
        appendJsonName(out, name);
        appendJsonText(out, text);
    }
    out += '}';
}

}  // namespace verbalix::detail
