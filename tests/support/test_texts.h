// SPDX-License-Identifier: MIT
// Building test inputs and reading outputs back line by line: repeated pieces, CR LF
// lines, and the split of an output at its CR LF line ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace verbalix::test {

inline std::string repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

template <class Lines>
std::string crlfLines(const Lines& lines) {
    std::string text;
    for (const auto& line : lines) (text += line) += "\r\n";
    return text;
}
inline std::string crlfLines(std::initializer_list<std::string_view> lines) {
    return crlfLines<std::initializer_list<std::string_view>>(lines);
}

// The text without its last character (a paragraph made of units that end in a blank).
inline std::string withoutLastBlank(std::string text) {
    if (!text.empty()) text.pop_back();
    return text;
}

// The lines of a CR LF text; a last line without its end is marked, so that a lost line
// end shows in a comparison.
inline std::vector<std::string> splitCrlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
        lines.push_back(text.substr(from, at - from));
    }
    if (from < text.size()) lines.push_back(text.substr(from) + "<no line end>");
    return lines;
}

}  // namespace verbalix::test
