// SPDX-License-Identifier: MIT
#include "app/desktop_backend.h"

#include <QFileDialog>
#include <QStringList>

#include "app/controls/message_box.h"
#include "app/input_file_dialog.h"
#include "app/portal_file_dialog.h"
#include "platform/program_start.h"

namespace verbalix::detail {

// Carries a job's requests to the real desktop. Choosing a file goes to the desktop portal first
// and to Qt's own dialog when the portal is absent or fails; portalVersion_ keeps that outcome for
// later calls on the same object. Message boxes and program start are passed straight on.
QString SystemDesktopBackend::chooseFile(QWidget* owner, const FileDialogSettings& settings,
                                         const QString& directory) {
    if (portalVersion_ < 0) portalVersion_ = portalFileChooserVersion();
    if (portalVersion_ > 0) {
        const std::optional<QString> chosen =
            choosePortalFile(owner, settings, directory, static_cast<unsigned>(portalVersion_));
        // Any value is final, even an empty string; only an empty optional leads on to Qt's
        // dialog.
        if (chosen) return *chosen;
        portalVersion_ = 0;  // it did not answer: Qt's own dialog from now on
    }
    QFileDialog dialog(owner);
    configureInputFileDialog(dialog, settings, directory);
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
    // The qualified name reaches the free function; the bare name would find this method and
    // recurse without end.
    return verbalix::detail::startProgram(argv, showCommand);
}

}  // namespace verbalix::detail
