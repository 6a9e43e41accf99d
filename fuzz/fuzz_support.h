// SPDX-License-Identifier: MIT
// What the fuzz targets share: a fuzz input split into run settings and text, whole
// translations over in-memory files, and checks that end the run loudly when they fail.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "io/run_state.h"
#include "platform/clock.h"
#include "support/in_memory_run.h"

// A broken invariant is a finding: the check says which and stops, so that the fuzzer
// keeps the input.
#define VERBALIX_FUZZ_CHECK(condition, what) VERBALIX_CHECK(condition, what)

namespace verbalix::detail::fuzz {

// The first eight bytes choose the run: the random state at program start (four bytes,
// low first) and the time of day a modern translation seeds from. The rest is the file.
struct FuzzInput {
    std::uint32_t seed = 0;
    TimeOfDay clock;
    std::string text;
};

inline FuzzInput splitInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t header[8] = {};
    const std::size_t taken = size < 8 ? size : 8;
    for (std::size_t i = 0; i < taken; ++i) header[i] = data[i];
    FuzzInput input;
    input.seed =
        static_cast<std::uint32_t>(header[0]) | static_cast<std::uint32_t>(header[1]) << 8 |
        static_cast<std::uint32_t>(header[2]) << 16 | static_cast<std::uint32_t>(header[3]) << 24;
    input.clock = {header[4] % 24, header[5] % 60, header[6] % 60, header[7] % 100};
    input.text.assign(reinterpret_cast<const char*>(data) + taken, size - taken);
    return input;
}

// One program run over in-memory files, translating the fuzz input, with the checks of
// a run where nothing can fail: the files cannot.
struct FuzzRun : test::InMemoryRun {
    FuzzRun(const FuzzInput& input, std::size_t bufferSize, bool lfLineEnds = false)
        : InMemoryRun(input.clock, bufferSize, lfLineEnds, input.seed), text(input.text) {
        disk.files["in"] = text;
    }

    std::string translate(void (*translator)(RunState&)) {
        const int takenBefore = memory.allocations();
        std::string output = InMemoryRun::translate(text, translator);
        VERBALIX_FUZZ_CHECK(closeStatus == 0, "no status left pending");
        VERBALIX_FUZZ_CHECK(!state.ioFailed, "no I/O failure reported");
        VERBALIX_FUZZ_CHECK(!state.outOfMemory, "no memory failure reported");
        // A style's filled tables stay for the run: its later translations take no block.
        const bool again =
            std::find(translated.begin(), translated.end(), translator) != translated.end();
        VERBALIX_FUZZ_CHECK(!again || memory.allocations() == takenBefore, "tables reused");
        translated.push_back(translator);
        VERBALIX_FUZZ_CHECK(disk.openCount() == 0, "both files closed");
        return output;
    }

    std::string text;
    std::vector<void (*)(RunState&)> translated;  // the translators run so far
};

// Every line of a translation ends in CR LF, and neither byte appears on its own: a CR
// or LF of the input always ends a line, so none can pass through. Ctrl-Z ends the input
// and never reaches the output.
inline void checkCrLfLines(std::string_view output) {
    VERBALIX_FUZZ_CHECK(output.size() >= 2 && output.substr(output.size() - 2) == "\r\n",
                        "output ends with a line end");
    for (std::size_t i = 0; i < output.size(); ++i) {
        if (output[i] == '\r') {
            VERBALIX_FUZZ_CHECK(i + 1 < output.size() && output[i + 1] == '\n', "CR then LF");
        } else if (output[i] == '\n') {
            VERBALIX_FUZZ_CHECK(i > 0 && output[i - 1] == '\r', "LF after CR");
        }
        VERBALIX_FUZZ_CHECK(output[i] != 26, "no Ctrl-Z in the output");
    }
}

// The lines of an input: one per line end before the first Ctrl-Z, and one more for any
// text after the last line end.
inline std::size_t inputLineCount(std::string_view text) {
    text = text.substr(0, text.find(26));
    std::size_t lines = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') {
            ++lines;
            start = i + 1;
        }
    }
    return lines + (start < text.size() ? 1 : 0);
}

inline std::size_t outputLineCount(std::string_view crLf) {
    std::size_t lines = 0;
    for (std::size_t at = crLf.find("\r\n"); at != std::string_view::npos;
         at = crLf.find("\r\n", at + 2)) {
        ++lines;
    }
    return lines;
}

// Well-formed UTF-8: no stray continuation byte, no cut, overlong or surrogate sequence,
// nothing past U+10FFFF.
inline bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80   ? 1
                                   : c < 0xC2 ? 0
                                   : c < 0xE0 ? 2
                                   : c < 0xF0 ? 3
                                   : c < 0xF5 ? 4
                                              : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        const auto second = static_cast<unsigned char>(length > 1 ? text[i + 1] : 0x80);
        if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) ||
            (c == 0xF0 && second < 0x90) || (c == 0xF4 && second > 0x8F)) {
            return false;
        }
        i += length;
    }
    return true;
}

// The CR LF translation with every line end written as LF instead.
inline std::string withLfLineEnds(std::string_view crLf) {
    std::string lf;
    lf.reserve(crLf.size());
    for (char c : crLf) {
        if (c != '\r') lf.push_back(c);
    }
    return lf;
}

// A translation checked as every target wants it: CR LF lines, the same bytes whatever
// the buffer size, the same text with LF line ends under --lf, and no UTF-8 character
// split: the pieces of a long line come back joined.
inline std::string checkedTranslation(const FuzzInput& input, void (*translator)(RunState&)) {
    FuzzRun byteWise(input, 1);
    std::string output = byteWise.translate(translator);
    checkCrLfLines(output);
    VERBALIX_FUZZ_CHECK(!isUtf8(input.text.substr(0, input.text.find(26))) || isUtf8(output),
                        "UTF-8 input gives UTF-8 output");
    FuzzRun blockWise(input, kDefaultBufferSize);
    VERBALIX_FUZZ_CHECK(blockWise.translate(translator) == output,
                        "same output at buffer sizes 1 and 65536");
    FuzzRun lf(input, kDefaultBufferSize, true);
    VERBALIX_FUZZ_CHECK(lf.translate(translator) == withLfLineEnds(output),
                        "--lf changes only the line ends");
    return output;
}

}  // namespace verbalix::detail::fuzz
