// Where the help file is: beside the program, in the installation's share folder beside
// its bin folder, or in the desktop's data folders.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace verbalix {

inline constexpr std::string_view kHelpFileName = "VERBALIX.HLP";

struct HelpLookup {
    std::string path;                   // the file found, or the first place searched
    bool found = false;
    std::vector<std::string> searched;  // every place looked at, in order
};

// The places, in order: the program's folder, ../share/verbalix/ from it, then
// dataHome/verbalix/ and dir/verbalix/ for each absolute dir of the colon-separated
// dataDirs (empty: /usr/local/share:/usr/share). Paths are used in full, never cut.
std::vector<std::string> helpCandidates(std::string_view exePath, std::string_view dataHome,
                                        std::string_view dataDirs);
HelpLookup helpPath(std::string_view exePath, std::string_view dataHome,
                    std::string_view dataDirs,
                    const std::function<bool(const std::string&)>& fileExists);

// The running program's own file, from /proc/self/exe; empty when it cannot be read.
std::string ownExecutablePath();
// $XDG_DATA_HOME, or $HOME/.local/share when that is unset or not absolute.
std::string dataHomeFromEnvironment();
bool isRegularFile(const std::string& path);

}  // namespace verbalix
