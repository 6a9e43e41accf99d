#include "app/help_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace verbalix {

namespace {

constexpr std::string_view kDefaultDataDirs = "/usr/local/share:/usr/share";

std::string withoutTrailingSlashes(std::string_view dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
    return std::string(dir);
}

void addDataDir(std::vector<std::string>& places, std::string_view dir) {
    // Relative entries are invalid in these variables and would depend on where the
    // program happens to be started, so they are skipped.
    if (dir.empty() || dir.front() != '/') return;
    places.push_back(withoutTrailingSlashes(dir) + "/verbalix/" + std::string(kHelpFileName));
}

}  // namespace

std::vector<std::string> helpCandidates(std::string_view exePath, std::string_view dataHome,
                                        std::string_view dataDirs) {
    std::vector<std::string> places;
    const std::size_t slash = exePath.rfind('/');
    if (slash != std::string_view::npos) {
        const std::filesystem::path folder(std::string(exePath.substr(0, slash + 1)));
        places.push_back((folder / kHelpFileName).lexically_normal().string());
        places.push_back(
            (folder / ".." / "share" / "verbalix" / kHelpFileName).lexically_normal().string());
    }
    addDataDir(places, dataHome);
    if (dataDirs.empty()) dataDirs = kDefaultDataDirs;
    while (!dataDirs.empty()) {
        const std::size_t colon = dataDirs.find(':');
        addDataDir(places, dataDirs.substr(0, colon));
        dataDirs.remove_prefix(colon == std::string_view::npos ? dataDirs.size() : colon + 1);
    }
    return places;
}

HelpLookup helpPath(std::string_view exePath, std::string_view dataHome,
                    std::string_view dataDirs,
                    const std::function<bool(const std::string&)>& fileExists) {
    HelpLookup lookup;
    lookup.searched = helpCandidates(exePath, dataHome, dataDirs);
    for (const std::string& place : lookup.searched) {
        if (fileExists(place)) {
            lookup.path = place;
            lookup.found = true;
            return lookup;
        }
    }
    if (!lookup.searched.empty()) lookup.path = lookup.searched.front();
    return lookup;
}

std::string ownExecutablePath() {
    // readlink does not say whether it cut the name, so grow the buffer until it fits.
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string dataHomeFromEnvironment() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') return dataHome;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return withoutTrailingSlashes(home) + "/.local/share";
    return {};
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace verbalix
