// SPDX-License-Identifier: MIT
#include "changes/change_properties.h"

namespace verbalix::testing {

// Checks a list of changes against the two texts it links. Both functions walk the changes in
// order with a cursor just past the last one: changeFault follows input and output together and
// returns the first broken rule, while rebuiltOutput copies input between changes and output
// inside them. changeFault calls rebuiltOutput last, once its loop has shown every offset to lie
// inside the texts.
std::string rebuiltOutput(std::string_view input, std::string_view output,
                          const std::vector<ChangeSpan>& changes) {
    std::string rebuilt;
    std::size_t inputAt = 0;
    for (const ChangeSpan& change : changes) {
        // Stopping here returns a partial text, which also keeps the subtraction below from
        // wrapping.
        if (change.inputOffset < inputAt || change.inputOffset > input.size()) return rebuilt;
        rebuilt.append(input.substr(inputAt, change.inputOffset - inputAt));
        rebuilt.append(output.substr(change.outputOffset, change.outputLength));
        inputAt = change.inputOffset + change.inputLength;
    }
    // The rest of the output is the input's, up to where the translation stopped reading.
    const std::size_t tail = output.size() - std::min(output.size(), rebuilt.size());
    if (inputAt <= input.size()) rebuilt.append(input.substr(inputAt, tail));
    return rebuilt;
}

std::string changeFault(std::string_view input, std::string_view output,
                        const std::vector<ChangeSpan>& changes) {
    std::size_t inputAt = 0;
    std::size_t outputAt = 0;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        const ChangeSpan& c = changes[k];
        const std::string which = "change " + std::to_string(k) + ": ";
        if (c.outputOffset < outputAt || c.inputOffset < inputAt) {
            return which + "out of order or overlapping";
        }
        if (c.outputOffset + c.outputLength > output.size() ||
            c.inputOffset + c.inputLength > input.size()) {
            return which + "beyond the end of a text";
        }
        // Both insertion kinds need zero input, and a replacement needs some, though its output
        // may be empty.
        if ((c.inputLength == 0) != (c.kind != SpanKind::replaced)) {
            return which + "an insertion with input, or a replacement without";
        }
        if (c.kind == SpanKind::insertedLine &&
            (c.outputLength == 0 || output[c.outputOffset + c.outputLength - 1] != '\n')) {
            return which + "an inserted line without its line end";
        }
        // The order check above keeps these differences from wrapping. After a change ending at
        // output 9 and input 3, one at output 14 must sit at input 8.
        if (c.outputOffset - outputAt != c.inputOffset - inputAt ||
            output.substr(outputAt, c.outputOffset - outputAt) !=
                input.substr(inputAt, c.inputOffset - inputAt)) {
            return which + "the unmarked text before it differs";
        }
        inputAt = c.inputOffset + c.inputLength;
        outputAt = c.outputOffset + c.outputLength;
    }
    const std::string_view tail = output.substr(outputAt);
    if (input.substr(inputAt, tail.size()) != tail) return "the unmarked text at the end differs";
    // The match above proves the input reaches this offset, so substr cannot throw.
    const std::string_view untranslated = input.substr(inputAt + tail.size());
    if (!untranslated.empty() && untranslated.front() != '\x1a') {
        return "input left untranslated before a Ctrl-Z";
    }
    if (rebuiltOutput(input, output, changes) != output) return "the output is not rebuilt";
    return {};
}

}  // namespace verbalix::testing
