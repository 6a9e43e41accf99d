// SPDX-License-Identifier: MIT
// LineString: a bounded 8-bit text with an explicit length and 1-based positions.
//
// Every line, word, temporary and table entry of the translators is a LineString of a
// fixed width. Storing more than the width keeps the first `Width` characters and drops
// the rest silently; that silent cut is part of the translation rules, not an error.
// Nothing here touches the heap, so a LineString is cheap to keep on the stack.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace verbalix::detail {

// Width of ordinary lines, words and temporaries.
inline constexpr int kLineWidth = 255;

template <int Width>
class LineString {
    static_assert(Width >= 1);

public:
    static constexpr int kWidth = Width;

    LineString() = default;
    // Implicit on purpose: table texts and literals are stored into fields of any width.
    LineString(std::string_view text) { assign(text); }  // NOLINT(google-explicit-constructor)
    template <int Other>
    LineString(const LineString<Other>& other) {
        assign(other.view());
    }  // NOLINT

    LineString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    int length() const { return length_; }
    bool empty() const { return length_ == 0; }

    // The character at a 1-based position, or -1 where the text holds none; comparisons
    // against a character value are then false, as the translation rules expect.
    int charAt(int position) const {
        return position >= 1 && position <= length_
                   ? static_cast<unsigned char>(chars_[position - 1])
                   : -1;
    }
    // Unchecked 1-based access; position must lie within 1..length().
    unsigned char operator[](int position) const {
        return static_cast<unsigned char>(chars_[position - 1]);
    }
    void setChar(int position, unsigned char c) { chars_[position - 1] = static_cast<char>(c); }

    std::string_view view() const { return {chars_, static_cast<std::size_t>(length_)}; }
    std::string str() const { return std::string(view()); }
    const char* data() const { return chars_; }
    char* data() { return chars_; }

    // Sets the length after writing through data(); cut to the width.
    void setLength(int length) { length_ = std::clamp(length, 0, Width); }
    void clear() { length_ = 0; }

    friend bool operator==(const LineString& a, std::string_view b) { return a.view() == b; }

private:
    void assign(std::string_view text) {
        length_ = static_cast<int>(std::min<std::size_t>(text.size(), Width));
        std::memcpy(chars_, text.data(), static_cast<std::size_t>(length_));
    }

    int length_ = 0;
    char chars_[Width];  // only the first length_ characters hold a defined value
};

using Line = LineString<kLineWidth>;

// --- operations --------------------------------------------------------------------

// field := the first min(length(src), width) characters of src.
template <int W>
void assignTruncated(std::string_view src, LineString<W>& field) {
    field = src;
}

// Characters from index on, at most count of them. An index below 1 counts as 1, a
// count below 0 as 0, an index past the end gives an empty text.
inline std::string_view copyRange(std::string_view s, int index, int count) {
    const int length = static_cast<int>(s.size());
    if (index < 1) index = 1;
    if (count < 0) count = 0;
    if (index > length) return {};
    const int available = length - index + 1;
    return s.substr(static_cast<std::size_t>(index - 1),
                    static_cast<std::size_t>(std::min(count, available)));
}

// s := s followed by t, cut at the width of s.
template <int W>
void appendText(LineString<W>& s, std::string_view t) {
    const int room = W - s.length();
    const int taken = std::min(room, static_cast<int>(t.size()));
    std::memcpy(s.data() + s.length(), t.data(), static_cast<std::size_t>(taken));
    s.setLength(s.length() + taken);
}

// Position of the leftmost occurrence of sub in s (case-sensitive, byte for byte); 0 when
// sub does not occur or either text is empty.
inline int findText(std::string_view sub, std::string_view s) {
    if (sub.empty() || s.empty()) return 0;
    const std::size_t at = s.find(sub);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// Removes count characters at index; characters past the end are not there to remove.
template <int W>
void deleteRange(LineString<W>& s, int index, int count) {
    if (count <= 0) return;
    const int length = s.length();
    if (index < 1) {
        // The characters before position 1 do not exist, but they use up the count.
        count += index - 1;
        index = 1;
        if (count <= 0) return;
    }
    if (index > length) return;
    const int removed = std::min(count, length - index + 1);
    char* at = s.data() + (index - 1);
    std::memmove(at, at + removed, static_cast<std::size_t>(length - (index - 1) - removed));
    s.setLength(length - removed);
}

// Inserts src before position index (at the front for index <= 1, at the end for an index
// past the end). The result is cut at the width of s, losing characters from its end.
template <int W>
void insertText(std::string_view src, LineString<W>& s, int index) {
    const int length = s.length();
    index = std::clamp(index, 1, length + 1);
    const int head = index - 1;
    const int inserted = std::min(static_cast<int>(src.size()), W - head);
    const int tail = std::min(length - head, W - head - inserted);
    char* at = s.data() + head;
    std::memmove(at + inserted, at, static_cast<std::size_t>(tail));
    std::memcpy(at, src.data(), static_cast<std::size_t>(inserted));
    s.setLength(head + inserted + tail);
}

// Byte-wise comparison as unsigned values; a proper prefix is the smaller text.
// Negative, zero or positive like memcmp.
inline int compareText(std::string_view s, std::string_view t) {
    const std::size_t common = std::min(s.size(), t.size());
    if (common != 0) {
        const int c = std::memcmp(s.data(), t.data(), common);
        if (c != 0) return c;
    }
    return s.size() < t.size() ? -1 : (s.size() > t.size() ? 1 : 0);
}

}  // namespace verbalix::detail
