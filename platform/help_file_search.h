// SPDX-License-Identifier: MIT
// Where the desktop program looks for its help file: beside the program, in the share
// folder of its installation, then in the XDG data folders.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace verbalix::detail {

inline constexpr std::string_view kHelpFileName = "VERBALIX.HLP";

// The environment variables the search depends on; empty means unset.
struct HelpSearchEnvironment {
    std::string home;      // $HOME
    std::string dataHome;  // $XDG_DATA_HOME
    std::string dataDirs;  // $XDG_DATA_DIRS
};

// The variables of this process.
HelpSearchEnvironment helpSearchEnvironment();

struct HelpFileSearch {
    std::string found;                  // the help file's path; empty when there is none
    std::vector<std::string> searched;  // the folders looked in, in order, each ending in '/'
};

// Looks in the folder of exePath, then exePath's ../share/verbalix/, then
// $XDG_DATA_HOME/verbalix/ (default ~/.local/share) and each $XDG_DATA_DIRS entry +
// /verbalix/ (default /usr/local/share:/usr/share). Stops at the first folder that has it.
HelpFileSearch findHelpFile(const std::string& exePath, const HelpSearchEnvironment& env);

}  // namespace verbalix::detail
