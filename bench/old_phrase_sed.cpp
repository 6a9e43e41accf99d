// SPDX-License-Identifier: MIT
// Prints the old-fashioned phrase table as a sed script: the speed anchor of the
// throughput script, made from the table itself so that the table keeps one home.
#include <cstdio>
#include <string>
#include <string_view>

#include "oldstyle/phrase_table.h"

namespace {

std::string escaped(std::string_view text, std::string_view special) {
    std::string out;
    for (char c : text) {
        if (special.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

int main() {
    for (const auto& row : verbalix::detail::kOldFashionedPhraseRows) {
        std::printf("s/%s/%s/g\n", escaped(row.phrase, "\\/.[]*^$").c_str(),
                    escaped(row.replacement, "\\/&").c_str());
    }
    return 0;
}
