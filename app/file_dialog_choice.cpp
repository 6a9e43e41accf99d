// SPDX-License-Identifier: MIT
#include "app/file_dialog_choice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace verbalix {

namespace {

QString env(const char* name) { return QString::fromLocal8Bit(std::getenv(name)); }

bool listHas(const QString& list, QChar separator, const QString& item) {
    const QStringList items = list.split(separator, Qt::SkipEmptyParts);
    return std::any_of(items.begin(), items.end(), [&item](const QString& entry) {
        return entry.trimmed().compare(item, Qt::CaseInsensitive) == 0;
    });
}

// The value of key in the [portal] group of a backend file (desktop-entry syntax).
QString portalKey(const QString& portalFile, const QString& key) {
    QFile file(portalFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QChar('['))) {
            inGroup = line == QStringLiteral("[portal]");
        } else if (inGroup && line.section(QChar('='), 0, 0).trimmed() == key) {
            return line.section(QChar('='), 1).trimmed();
        }
    }
    return {};
}

// A backend (*.portal) that implements the file chooser for one of the desktops. A backend
// without UseIn, or a portal configuration naming the desktop, serves it too.
bool servesFileChooser(const QString& portalFile, const QString& desktops, const QDir& folder) {
    if (!listHas(portalKey(portalFile, QStringLiteral("Interfaces")), QChar(';'),
                 QStringLiteral("org.freedesktop.impl.portal.FileChooser"))) {
        return false;
    }
    const QString useIn = portalKey(portalFile, QStringLiteral("UseIn"));
    if (useIn.isEmpty()) return true;
    for (const QString& desktop : desktops.split(QChar(':'), Qt::SkipEmptyParts)) {
        if (listHas(useIn, QChar(';'), desktop)) return true;
        if (folder.exists(desktop.toLower() + QStringLiteral("-portals.conf"))) return true;
    }
    return false;
}

}  // namespace

FileDialogChoice chooseFileDialog(const DialogEnvironment& e) {
    const bool portalAnswers = e.sessionBus && (e.sandboxed || e.portalFileChooser);
    // The first theme of a ';'-separated list is the one Qt tries first.
    const std::string theme = e.platformTheme.substr(0, e.platformTheme.find(';'));
    if (theme == kPortalTheme) {
        return {portalAnswers ? FileDialogKind::portal : FileDialogKind::qtOwn, {}};
    }
    // Another theme chosen by the user stays, with Qt's own dialog: its own native dialog
    // is the kind that was seen to hang.
    if (!theme.empty() || !portalAnswers || !e.portalThemeInstalled) return {};
    return {FileDialogKind::portal, kPortalTheme};
}

bool portalFileChooserInstalled(const std::vector<std::string>& dataDirs,
                                const std::string& currentDesktops) {
    const QString desktops = QString::fromStdString(currentDesktops);
    bool service = false;
    bool chooser = false;
    for (const std::string& dataDir : dataDirs) {
        const QDir data(QString::fromStdString(dataDir));
        service =
            service ||
            data.exists(QStringLiteral("dbus-1/services/org.freedesktop.portal.Desktop.service"));
        const QDir portals(data.filePath(QStringLiteral("xdg-desktop-portal")));
        const QStringList backends =
            portals.entryList({QStringLiteral("*.portal")}, QDir::Files, QDir::Name);
        for (const QString& file : backends) {
            chooser = chooser || servesFileChooser(portals.filePath(file), desktops, portals);
        }
    }
    return service && chooser;
}

DialogEnvironment probeDialogEnvironment() {
    DialogEnvironment e;
    e.platformTheme = env("QT_QPA_PLATFORMTHEME").toStdString();
    e.sandboxed = QFile::exists(QStringLiteral("/.flatpak-info")) || !env("SNAP").isEmpty();
    // Without the variable, the bus is found at its usual place in the runtime folder.
    e.sessionBus = !env("DBUS_SESSION_BUS_ADDRESS").isEmpty() ||
                   (!env("XDG_RUNTIME_DIR").isEmpty() &&
                    QFileInfo::exists(env("XDG_RUNTIME_DIR") + QStringLiteral("/bus")));

    std::vector<std::string> dataDirs;
    const QString home = env("XDG_DATA_HOME");
    dataDirs.push_back(home.isEmpty()
                           ? (QDir::homePath() + QStringLiteral("/.local/share")).toStdString()
                           : home.toStdString());
    QString dirs = env("XDG_DATA_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dirs.split(QChar(':'), Qt::SkipEmptyParts)) {
        dataDirs.push_back(dir.toStdString());
    }
    e.portalFileChooser =
        portalFileChooserInstalled(dataDirs, env("XDG_CURRENT_DESKTOP").toStdString());

    QStringList pluginDirs = env("QT_PLUGIN_PATH").split(QChar(':'), Qt::SkipEmptyParts);
    pluginDirs.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    for (const QString& dir : pluginDirs) {
        const QDir themes(dir + QStringLiteral("/platformthemes"));
        if (!themes.entryList({QStringLiteral("*qxdgdesktopportal*")}, QDir::Files).isEmpty()) {
            e.portalThemeInstalled = true;
        }
    }
    return e;
}

}  // namespace verbalix
