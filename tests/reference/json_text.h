// SPDX-License-Identifier: MIT
// Small JSON writers for the table dump. Bytes 128 to 255 become \u0080..\u00ff, so a
// reader that maps code points back to bytes (Latin-1) gets the exact bytes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace verbalix::detail {

inline void appendJsonText(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 32 || byte > 126) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

// "name": followed by nothing; the caller appends the value.
inline void appendJsonName(std::string& out, std::string_view name) {
    if (out.back() != '{') out += ',';
    appendJsonText(out, name);
    out += ':';
}

// A JSON array of the texts text(1)..text(n).
template <class Text>
void appendJsonTexts(std::string& out, int n, Text text) {
    out += '[';
    for (int i = 1; i <= n; ++i) {
        if (i > 1) out += ',';
        appendJsonText(out, text(i));
    }
    out += ']';
}

// A JSON array of [first(i), second(i)] pairs for i = 1..n.
template <class First, class Second>
void appendJsonPairs(std::string& out, int n, First first, Second second) {
    out += '[';
    for (int i = 1; i <= n; ++i) {
        if (i > 1) out += ',';
        out += '[';
        appendJsonText(out, first(i));
        out += ',';
        appendJsonText(out, second(i));
        out += ']';
    }
    out += ']';
}

}  // namespace verbalix::detail
