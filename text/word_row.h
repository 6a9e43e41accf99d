// SPDX-License-Identifier: MIT
// A row of a word list: a key and the text that replaces a word equal to it.
#pragma once

#include <string_view>

namespace verbalix::detail {

struct WordRow {
    std::string_view key;
    std::string_view replacement;
};

}  // namespace verbalix::detail
