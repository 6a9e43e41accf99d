// SPDX-License-Identifier: MIT
#include "oldstyle/word_list.h"

namespace verbalix {

void addOldFashionedWordList(OldFashionedWordTable& table) {
    for (const WordListRow& row : kOldFashionedWordList) {
        if (row.followsEthRule()) {
            const EthForm form = ethForm(row.key);
            table.addPair(row.key, form.view());
        } else {
            table.addPair(row.key, row.replacement);
        }
    }
}

}  // namespace verbalix
