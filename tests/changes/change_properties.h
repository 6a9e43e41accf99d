// SPDX-License-Identifier: MIT
// What every list of changes must hold, whatever text it describes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "changes/change_span.h"

namespace verbalix::testing {

// Empty when the changes describe output against input exactly: in output order, not
// overlapping, inside both texts; an insertion has no input and a replacement has some;
// an inserted line ends with a line end; every stretch outside the changes is the same
// bytes in input and output, so that the input's unmarked text and the output's marked
// text rebuild the output; input left untranslated begins with a Ctrl-Z. Otherwise what
// is wrong first.
std::string changeFault(std::string_view input, std::string_view output,
                        const std::vector<ChangeSpan>& changes);

// The output rebuilt from the input's text outside the changes and the output's text
// inside them.
std::string rebuiltOutput(std::string_view input, std::string_view output,
                          const std::vector<ChangeSpan>& changes);

}  // namespace verbalix::testing
