// SPDX-License-Identifier: MIT
// The plain definition of the phrase prefilter's marks, for its tests and its differential
// fuzz target.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "text/phrase_prefilter.h"

namespace verbalix::detail::reference {

// Phrase k is marked when its key stands at some position in [from, to).
inline PhrasePrefilter::Mask plainMarks(std::span<const std::string_view> phrases,
                                        std::string_view text, int from, int to) {
    PhrasePrefilter::Mask found = 0;
    for (int j = std::max(from, 0); j < std::min(to, static_cast<int>(text.size())); ++j) {
        for (std::size_t k = 0; k < phrases.size(); ++k) {
            const std::string_view key = PhrasePrefilter::keyOf(phrases[k]);
            if (!key.empty() && text.substr(static_cast<std::size_t>(j)).starts_with(key)) {
                found |= PhrasePrefilter::Mask{1} << k;
            }
        }
    }
    return found;
}

}  // namespace verbalix::detail::reference
