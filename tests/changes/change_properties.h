// SPDX-License-Identifier: MIT
// What every list of changes must hold, whatever text it describes. Header-only and for
// either change type, the core's ChangeSpan or the interface's Change: both have the same
// members and kinds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace verbalix::test {

// The output rebuilt from the input's text outside the changes and the output's text
// inside them.
template <class Change>
std::string rebuiltOutput(std::string_view input, std::string_view output,
                          const std::vector<Change>& changes) {
    std::string rebuilt;
    std::size_t inputAt = 0;
    for (const Change& change : changes) {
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

// Empty when the changes describe output against input exactly: in output order, not
// overlapping, inside both texts; an insertion has no input and a replacement has some;
// an inserted line ends with a line end; every stretch outside the changes is the same
// bytes in input and output, so that the input's unmarked text and the output's marked
// text rebuild the output; input left untranslated begins with a Ctrl-Z. Otherwise what
// is wrong first.
template <class Change>
std::string changeFault(std::string_view input, std::string_view output,
                        const std::vector<Change>& changes) {
    using Kind = decltype(Change::kind);
    std::size_t inputAt = 0;
    std::size_t outputAt = 0;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        const Change& c = changes[k];
        const std::string which = "change " + std::to_string(k) + ": ";
        if (c.outputOffset < outputAt || c.inputOffset < inputAt) {
            return which + "out of order or overlapping";
        }
        if (c.outputOffset + c.outputLength > output.size() ||
            c.inputOffset + c.inputLength > input.size()) {
            return which + "beyond the end of a text";
        }
        if ((c.inputLength == 0) != (c.kind != Kind::replaced)) {
            return which + "an insertion with input, or a replacement without";
        }
        if (c.kind == Kind::insertedLine &&
            (c.outputLength == 0 || output[c.outputOffset + c.outputLength - 1] != '\n')) {
            return which + "an inserted line without its line end";
        }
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
    const std::string_view untranslated =
        input.substr(std::min(input.size(), inputAt + tail.size()));
    if (!untranslated.empty() && untranslated.front() != '\x1a') {
        return "input left untranslated before a Ctrl-Z";
    }
    if (rebuiltOutput(input, output, changes) != output) return "the output is not rebuilt";
    return {};
}

}  // namespace verbalix::test
