// SPDX-License-Identifier: MIT
#include "platform/help_file_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace verbalix::detail {
namespace {

// Builds an ordered list of folders from the program's path and the environment values handed in,
// then tries them until one holds the help file. The search itself reads no variables, so its
// result depends only on its arguments and the file system. Unset and empty variables look the
// same to it.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The folder in its shortest spelling, ending in '/'.
std::string folder(const std::filesystem::path& path) {
    // Purely textual: /opt/bin/../share/verbalix becomes /opt/share/verbalix/ without consulting
    // links, so different spellings of a folder compare equal later.
    std::string text = path.lexically_normal().string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

// Follows symbolic links, so a link to a regular file counts; a directory does not.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

HelpSearchEnvironment helpSearchEnvironment() {
    return {variable("HOME"), variable("XDG_DATA_HOME"), variable("XDG_DATA_DIRS")};
}

HelpFileSearch findHelpFile(const std::string& exePath, const HelpSearchEnvironment& env) {
    std::vector<std::string> folders;
    const std::size_t slash = exePath.rfind('/');
    // Without a slash the path names no folder, and both places are skipped.
    if (slash != std::string::npos) {
        const std::filesystem::path programFolder = exePath.substr(0, slash + 1);
        folders.push_back(folder(programFolder));
        folders.push_back(folder(programFolder / ".." / "share" / "verbalix"));
    }
    // The XDG rules: relative entries are ignored, unset or empty ones take the defaults.
    std::vector<std::string> dataFolders;
    if (!env.dataHome.empty() && env.dataHome.front() == '/') {
        dataFolders.push_back(env.dataHome);
    } else if (!env.home.empty()) {
        dataFolders.push_back(env.home + "/.local/share");
    }
    const std::string dirs = env.dataDirs.empty() ? "/usr/local/share:/usr/share" : env.dataDirs;
    for (std::size_t begin = 0; begin <= dirs.size();) {
        // The last entry has no colon, so its end is cut to the size: "/a:/b" gives begin 0, 3,
        // then 6, which ends the loop.
        const std::size_t end = std::min(dirs.find(':', begin), dirs.size());
        const std::string entry = dirs.substr(begin, end - begin);
        if (!entry.empty() && entry.front() == '/') dataFolders.push_back(entry);
        begin = end + 1;
    }
    for (const std::string& data : dataFolders) {
        folders.push_back(folder(std::filesystem::path(data) / "verbalix"));
    }

    HelpFileSearch search;
    for (const std::string& place : folders) {
        // For a program in /usr/bin, /usr/share/verbalix/ comes up twice by default but is tried
        // once.
        if (std::find(search.searched.begin(), search.searched.end(), place) !=
            search.searched.end()) {
            continue;
        }
        search.searched.push_back(place);
        const std::string candidate = place + std::string(kHelpFileName);
        if (isRegularFile(candidate)) {
            search.found = candidate;
            break;
        }
    }
    return search;
}

}  // namespace verbalix::detail
