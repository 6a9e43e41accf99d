// SPDX-License-Identifier: MIT
// The four things in which the two convert commands differ.
#pragma once

#include <string_view>

namespace verbalix {

struct RunState;

struct TranslationStyle {
    int button;                     // control of the main dialog that starts the job
    std::string_view outputName;    // written beside the input
    void (*translator)(RunState&);  // reads inputText, writes outputText
    bool repaintBeforeTranslating;
};

}  // namespace verbalix
