// SPDX-License-Identifier: MIT
#include "app/input_file_dialog.h"

#include <QFileDialog>
#include <QFileSystemModel>

namespace verbalix {

namespace {

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The dialog sets the patterns it reads from a filter's text whenever a filter is chosen;
// this puts ours in their place.
void applyPatterns(QFileDialog& dialog, const FileDialogSettings& settings,
                   const QString& filterText) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (model == nullptr) return;
    for (const FileType& type : settings.types) {
        if (fromView(type.text) == filterText) {
            model->setNameFilters(qtNamePatterns(type.pattern));
            return;
        }
    }
}

}  // namespace

QStringList qtNamePatterns(std::string_view pattern) {
    QStringList patterns;
    for (const QString& part : fromView(pattern).split(QChar(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        patterns.push_back(trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
    }
    return patterns;
}

void configureInputFileDialog(QFileDialog& dialog, const FileDialogSettings& settings,
                              const QString& directory) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setWindowTitle(fromView(settings.title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(settings.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDirectory(directory);
    QStringList filters;
    for (const FileType& type : settings.types) filters.push_back(fromView(type.text));
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(fromView(settings.defaultExtension));
    if (!filters.isEmpty()) {
        dialog.selectNameFilter(filters.front());
        applyPatterns(dialog, settings, filters.front());
    }
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, settings](const QString& filter) { applyPatterns(dialog, settings, filter); });
}

}  // namespace verbalix
