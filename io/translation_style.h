// SPDX-License-Identifier: MIT
// The three things in which the two convert commands differ.
#pragma once

#include <string_view>

namespace verbalix::detail {

struct RunState;

struct TranslationStyle {
    std::string_view outputName;    // written beside the input
    void (*translator)(RunState&);  // reads inputText, writes outputText
    bool repaintBeforeTranslating;
};

}  // namespace verbalix::detail
