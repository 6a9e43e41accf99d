// SPDX-License-Identifier: MIT
#include "oldstyle/word_list.h"

#include "text/packed_rows.h"

namespace verbalix::detail {
namespace {

// Every row's key and replacement, the -eth forms made here, in table order.
constexpr auto kOldFashionedTexts = [](auto add) {
    for (const WordRow& row : kOldFashionedWordList) {
        add(row.key);
        if (followsEthRule(row)) {
            add(ethForm(row.key).view());
        } else {
            add(row.replacement);
        }
    }
};

constexpr PackedRows<kOldFashionedWordCount, packedLength(kOldFashionedTexts)>
    kPackedOldFashionedWords(kOldFashionedTexts);
static_assert(kPackedOldFashionedWords.complete());

}  // namespace

void fillOldFashionedWordList(OldFashionedWordTable& table) {
    for (std::size_t row = 0; row < kPackedOldFashionedWords.kCount; ++row) {
        table.addPair(kPackedOldFashionedWords.key(row), kPackedOldFashionedWords.replacement(row));
    }
}

}  // namespace verbalix::detail
