// SPDX-License-Identifier: MIT
// A reader that takes one character at a time by the line rules: a line ends at CR,
// CR LF or a lone LF; the input ends at the first Ctrl-Z; a line that reaches 255
// characters and goes on is broken after its last blank or tab (at 255 when there is
// none) and the rest starts the next line. The text-file layer's reader, which takes
// whole runs of bytes from its buffer, is checked against it.
#pragma once

#include <string>
#include <vector>

#include "text/line_string.h"

namespace verbalix::reference {

constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kCtrlZ = 26;

inline bool stops(char c) { return c == kCr || c == kLf || c == kCtrlZ; }

inline std::vector<std::string> referenceLines(const std::string& data) {
    std::vector<std::string> lines;
    std::size_t next = 0;
    std::string carry;
    const auto more = [&] { return next < data.size(); };
    while (!carry.empty() || (more() && data[next] != kCtrlZ)) {
        std::string line = carry;
        carry.clear();
        while (line.size() < kLineWidth && more() && !stops(data[next])) line += data[next++];
        if (!more() || data[next] == kCtrlZ) {
            lines.push_back(line);
            continue;
        }
        if (!stops(data[next])) {
            const std::size_t blank = line.find_last_of(" \t");
            if (blank != std::string::npos) {
                carry = line.substr(blank + 1);
                line.resize(blank + 1);
            }
            lines.push_back(line);
            continue;
        }
        if (data[next++] == kCr && more() && data[next] == kLf) ++next;
        lines.push_back(line);
    }
    return lines;
}

}  // namespace verbalix::reference
