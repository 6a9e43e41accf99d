// SPDX-License-Identifier: MIT
// A reader that takes one character at a time by the line rules: a line ends at CR,
// CR LF or a lone LF; the input ends at the first Ctrl-Z; a line that reaches 255
// characters and goes on is read in pieces, each broken after its last blank or tab (at
// 255 when there is none, less the bytes of a UTF-8 character that 255 would cut), the
// rest starting the next piece. The text-file layer's reader, which takes whole runs of
// bytes from its buffer, is checked against it.
#pragma once

#include <string>
#include <vector>

#include "text/line_string.h"

namespace verbalix::detail::reference {

constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kCtrlZ = 26;

inline bool stops(char c) { return c == kCr || c == kLf || c == kCtrlZ; }

// One read: the piece, and whether its input line goes on after it.
struct Piece {
    std::string text;
    bool goesOn = false;
    friend bool operator==(const Piece&, const Piece&) = default;
};

// The bytes at the end that start a UTF-8 character and do not complete it.
inline std::size_t incompleteUtf8Tail(const std::string& piece) {
    std::size_t back = 1;
    while (back <= 3 && back <= piece.size()) {
        const auto c = static_cast<unsigned char>(piece[piece.size() - back]);
        if (c >= 0x80 && c <= 0xBF) {
            ++back;
            continue;
        }
        std::size_t length = 1;
        if (c >= 0xC2 && c <= 0xDF) length = 2;
        if (c >= 0xE0 && c <= 0xEF) length = 3;
        if (c >= 0xF0 && c <= 0xF4) length = 4;
        return length > back ? back : 0;
    }
    return 0;
}

inline std::vector<Piece> referencePieces(const std::string& data) {
    std::vector<Piece> pieces;
    std::size_t next = 0;
    std::string carry;
    const auto more = [&] { return next < data.size(); };
    while (!carry.empty() || (more() && data[next] != kCtrlZ)) {
        std::string line = carry;
        carry.clear();
        while (line.size() < kLineWidth && more() && !stops(data[next])) line += data[next++];
        if (!more() || data[next] == kCtrlZ) {
            pieces.push_back({line, false});
            continue;
        }
        if (!stops(data[next])) {
            const std::size_t blank = line.find_last_of(" \t");
            const std::size_t keep =
                blank != std::string::npos ? blank + 1 : line.size() - incompleteUtf8Tail(line);
            carry = line.substr(keep);
            line.resize(keep);
            pieces.push_back({line, true});
            continue;
        }
        if (data[next++] == kCr && more() && data[next] == kLf) ++next;
        pieces.push_back({line, false});
    }
    return pieces;
}

}  // namespace verbalix::detail::reference
