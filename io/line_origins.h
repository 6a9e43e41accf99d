// SPDX-License-Identifier: MIT
// Where each stretch of a translation's output came from, for whoever asks.
//
// A translator tells, after each stretch it writes, whether that stretch is the
// translation of the input it read since its last translated stretch, or text it added
// (a disclaimer, a caveat, a closing block). The text-file layer passes on every block
// of bytes it reads and writes. Both happen only while RunState::lineOrigins is set; a
// translation without an observer costs one pointer test per line and per block.
#pragma once

#include <cstddef>
#include <string_view>

#include "io/run_state.h"

namespace verbalix::detail {

enum class LineOrigin {
    translated,  // the translation of the input read since the last translated stretch
    added,       // written by the translator from its own texts
};

class LineOriginObserver {
public:
    virtual ~LineOriginObserver() = default;
    // A block read from the input, as the text-file layer got it (it may reach beyond
    // what the translator has taken so far, and beyond the Ctrl-Z that ends the input).
    virtual void inputRead(std::string_view bytes) = 0;
    // A block of output, as the text-file layer gave it to the file.
    virtual void outputWritten(std::string_view bytes) = 0;
    // The output since the last report is of this origin. unreadInput: bytes read but
    // not yet taken by the translator; unwrittenOutput: bytes written by the translator
    // but not yet given to the file. Every output byte is in exactly one stretch.
    virtual void stretchWritten(LineOrigin origin, std::size_t unreadInput,
                                std::size_t unwrittenOutput) = 0;
};

// The translator's report after writing a stretch of output.
inline void reportStretch(RunState& state, LineOrigin origin) {
    if (LineOriginObserver* observer = state.lineOrigins) {
        const TextFile& input = state.inputText;
        const std::size_t unread =
            input.count - input.position + static_cast<std::size_t>(input.carry.length());
        observer->stretchWritten(origin, unread, state.outputText.position);
    }
}

}  // namespace verbalix::detail
