// SPDX-License-Identifier: MIT
// Which file dialog a job shows: the desktop's own, through the XDG desktop portal, where
// a portal with a file chooser for this desktop is there to answer; Qt's own otherwise.
//
// Qt shows the portal's dialog only under its portal platform theme, which wraps the
// desktop's usual theme and changes nothing else. A portal dialog that no portal answers
// never returns, so the theme is asked for only where the portal can answer, and Qt's own
// dialog is kept wherever that is not known.
#pragma once

#include <string>
#include <vector>

namespace verbalix {

enum class FileDialogKind {
    portal,  // the platform theme's dialog, which is the portal's
    qtOwn,   // Qt's own widgets
};

// What decides it, as found at start-up.
struct DialogEnvironment {
    std::string platformTheme;       // $QT_QPA_PLATFORMTHEME; empty: Qt picks one itself
    bool sandboxed = false;          // in a Flatpak or Snap, where the portal is the only way out
    bool sessionBus = false;         // a D-Bus session bus to reach the portal on
    bool portalFileChooser = false;  // the portal service and a file chooser for this desktop
    bool portalThemeInstalled = false;  // Qt's portal platform theme plugin
};

struct FileDialogChoice {
    FileDialogKind kind = FileDialogKind::qtOwn;
    // The platform theme to start Qt with, or empty to leave Qt's choice alone.
    std::string platformTheme;
};

inline constexpr const char* kPortalTheme = "xdgdesktopportal";

FileDialogChoice chooseFileDialog(const DialogEnvironment& environment);

// Looks under the data folders (each holding dbus-1/services/ and xdg-desktop-portal/) for
// the portal service and a backend whose file chooser serves one of currentDesktops
// ($XDG_CURRENT_DESKTOP, ':'-separated, any case).
bool portalFileChooserInstalled(const std::vector<std::string>& dataDirs,
                                const std::string& currentDesktops);

// The environment of this process: variables, data folders, Qt's plugin folders.
DialogEnvironment probeDialogEnvironment();

}  // namespace verbalix
