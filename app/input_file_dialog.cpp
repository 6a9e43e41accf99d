// SPDX-License-Identifier: MIT
#include "app/input_file_dialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace verbalix::detail {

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

// Sizes, types and dates take the width of their longest usual text; the names get the rest
// of a dialog wide enough for about fifty characters of name.
void makeColumnsReadable(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (tree == nullptr) return;
    QHeaderView* header = tree->header();
    const QFontMetrics text(tree->font());
    // The gap between columns, and room for the sort arrow in the header.
    const int padding = 3 * text.averageCharWidth() + tree->iconSize().width();
    const QMimeDatabase types;
    const QDateTime longDate(QDate(2026, 12, 28), QTime(23, 59, 59));
    const QStringList samples[] = {
        {QStringLiteral("1023.99 KiB")},
        // The types this dialog is for, as the file model names them.
        {QStringLiteral("Folder"), types.mimeTypeForName(QStringLiteral("text/plain")).comment(),
         types.mimeTypeForName(QStringLiteral("application/msword")).comment()},
        {QLocale().toString(longDate, QLocale::ShortFormat),
         QLocale::system().toString(longDate, QLocale::ShortFormat)},
    };
    int others = 0;
    for (int column = 1; column <= 3; ++column) {
        int width =
            text.horizontalAdvance(header->model()->headerData(column, Qt::Horizontal).toString());
        for (const QString& sample : samples[column - 1])
            width = std::max(width, text.horizontalAdvance(sample));
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        header->resizeSection(column, width + padding);
        others += width + padding;
    }
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    const int names = 50 * text.averageCharWidth() + tree->iconSize().width();
    // The places list and the frame take about a fifth of the dialog beside the view.
    const int width = (names + others) * 5 / 4;
    dialog.resize(std::max(dialog.width(), width), std::max(dialog.height(), width * 3 / 5));
    // The places list as wide as its longest name.
    auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (sidebar != nullptr && sidebar->model() != nullptr) {
        int places = 0;
        for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
            places = std::max(
                places, QFontMetrics(sidebar->font())
                            .horizontalAdvance(sidebar->model()->index(row, 0).data().toString()));
        }
        // The frame and a scroll bar besides the icon and the text.
        places += sidebar->iconSize().width() + padding +
                  sidebar->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        sidebar->setMinimumWidth(places);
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
    dialog.setViewMode(QFileDialog::Detail);
    makeColumnsReadable(dialog);
}

}  // namespace verbalix::detail
