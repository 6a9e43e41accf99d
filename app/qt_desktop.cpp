// SPDX-License-Identifier: MIT
#include "app/qt_desktop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace verbalix::detail {

// MainDialog passes itself while it is still being constructed, so owner may only be stored here
// and not used.
QtDesktop::QtDesktop(QWidget& owner, DesktopBackend& backend)
    : owner_(owner), backend_(backend), lastDirectory_(QDir::currentPath()) {}

std::string QtDesktop::chooseInputFile(const FileDialogSettings& settings) {
    QString chosen;
    if (!givenFile_.isEmpty()) {
        // The swap leaves givenFile_ empty, so a given file answers one choice and the next one
        // asks the user.
        chosen.swap(givenFile_);
    } else {
        chosen = backend_.chooseFile(&owner_, settings, lastDirectory_);
    }
    // A cancelled choice returns before lastDirectory_ changes, so the next dialog opens where
    // this one did.
    if (chosen.isEmpty()) return {};
    lastDirectory_ = QFileInfo(chosen).absolutePath();
    return QFile::encodeName(chosen).toStdString();
}

MessageBoxAnswer QtDesktop::messageBox(std::string_view text, std::string_view caption,
                                       unsigned style) {
    return backend_.messageBox(&owner_, text, caption, style);
}

void QtDesktop::repaint() { owner_.repaint(); }

// Qt stacks override cursors, so each call needs its own restoreCursor().
void QtDesktop::setWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtDesktop::restoreCursor() { QApplication::restoreOverrideCursor(); }

StartResult QtDesktop::startProgram(const std::vector<std::string>& argv, int showCommand) {
    return backend_.startProgram(argv, showCommand);
}

}  // namespace verbalix::detail
