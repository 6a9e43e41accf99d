// SPDX-License-Identifier: MIT
// The desktop's own file dialog, asked of the XDG desktop portal's file chooser on the
// session bus. The portal platform theme of this platform's Qt shows that dialog only
// inside a sandbox, so the program asks the portal itself.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "job/user_side.h"

class QWidget;

namespace verbalix::detail {

// The file chooser's version where a portal answers on the session bus; 0 where none does.
unsigned portalFileChooserVersion();

// A file type as the portal takes it: its name as shown, and glob patterns.
struct PortalFilter {
    QString name;
    QStringList patterns;
};
// The job's file types with patterns that match as Qt's own dialog does: "*.*" every name,
// the others regardless of case.
std::vector<PortalFilter> portalFilters(const FileDialogSettings& settings);
// A glob that matches the letters of pattern in either case: "*.doc" gives "*.[dD][oO][cC]".
QString caseFreePattern(const QString& pattern);

// Asks the portal for one existing file, in a dialog modal to owner's window, opening in
// directory where the portal takes one (version 4 on). The chosen path, or empty when the
// user cancelled; nothing when the portal could not be asked or left without an answer.
// Meanwhile the program's windows take no input.
std::optional<QString> choosePortalFile(QWidget* owner, const FileDialogSettings& settings,
                                        const QString& directory, unsigned version);

}  // namespace verbalix::detail
