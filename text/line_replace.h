// SPDX-License-Identifier: MIT
// replaceRange: deleteRange followed by insertText at the same place, in one move of the
// rest of the line instead of two.
#pragma once

#include <cstring>
#include <string_view>

#include "text/line_string.h"

namespace verbalix {

// s := the result of deleteRange(s, index, count) and then insertText(text, s, index),
// cuts included. Where nothing is cut, the text after the deleted characters moves once.
template <int W>
void replaceRange(LineString<W>& s, int index, int count, std::string_view text) {
    const int length = s.length();
    if (index < 1 || index > length || count < 1) {
        deleteRange(s, index, count);
        insertText(text, s, index);
        return;
    }
    const int removed = count < length - index + 1 ? count : length - index + 1;
    const int inserted = static_cast<int>(text.size());
    const int newLength = length - removed + inserted;
    if (newLength > W) {
        deleteRange(s, index, count);
        insertText(text, s, index);
        return;
    }
    char* at = s.data() + (index - 1);
    std::memmove(at + inserted, at + removed,
                 static_cast<std::size_t>(length - (index - 1) - removed));
    std::memcpy(at, text.data(), text.size());
    s.setLength(newLength);
}

}  // namespace verbalix
