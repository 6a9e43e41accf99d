// SPDX-License-Identifier: MIT
#include "app/desktop_backend.h"

#include <QFileDialog>
#include <QStringList>

#include "app/controls/message_box.h"
#include "app/input_file_dialog.h"
#include "platform/program_start.h"

namespace verbalix {

QString SystemDesktopBackend::chooseFile(QWidget* owner, const FileDialogSettings& settings,
                                         const QString& directory) {
    QFileDialog dialog(owner);
    configureInputFileDialog(dialog, settings, directory, fileDialog_);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

MessageBoxAnswer SystemDesktopBackend::messageBox(QWidget* owner, std::string_view text,
                                                  std::string_view caption, unsigned style) {
    return showMessageBox(owner, text, caption, style);
}

StartResult SystemDesktopBackend::startProgram(const std::vector<std::string>& argv,
                                               int showCommand) {
    return verbalix::startProgram(argv, showCommand);
}

}  // namespace verbalix
