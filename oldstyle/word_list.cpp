// SPDX-License-Identifier: MIT
#include "oldstyle/word_list.h"

namespace verbalix {

void fillOldFashionedWordList(OldFashionedWordTable& table) {
    for (const WordRow& row : kOldFashionedWordList) {
        if (followsEthRule(row)) {
            const EthForm form = ethForm(row.key);
            table.addPair(row.key, form.view());
        } else {
            table.addPair(row.key, row.replacement);
        }
    }
}

}  // namespace verbalix
