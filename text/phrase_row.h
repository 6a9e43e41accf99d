// SPDX-License-Identifier: MIT
// A row of a phrase table: a fixed text and what replaces it wherever it occurs.
#pragma once

#include <string_view>

namespace verbalix::detail {

struct PhraseRow {
    std::string_view phrase;
    std::string_view replacement;
};

}  // namespace verbalix::detail
