// SPDX-License-Identifier: MIT
#include "app/dropped_files.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace verbalix::detail {

namespace {

// Sorts dropped data into files, a refusal or nothing. URLs are looked at first and text only when
// there are none, as a drag of files may offer text too. The first URL that is not a local file,
// or is a folder, ends the walk, and the files gathered so far are discarded with it.
DropContents refused(const QString& why) { return {{}, why}; }

}  // namespace

DropContents readDrop(const QMimeData& data) {
    if (data.hasUrls()) {
        DropContents contents;
        for (const QUrl& url : data.urls()) {
            // file://otherhost/... names a file on another machine.
            const bool local = url.isLocalFile() &&
                               (url.host().isEmpty() || url.host() == QStringLiteral("localhost"));
            if (!local) {
                return refused(QStringLiteral("Only files on this computer can be translated. "
                                              "This is not one: %1")
                                   .arg(url.toDisplayString()));
            }
            const QFileInfo file(url.toLocalFile());
            // False for a path that does not exist, so such a path is listed like a file.
            if (file.isDir()) {
                return refused(QStringLiteral("A folder cannot be translated: %1")
                                   .arg(file.absoluteFilePath()));
            }
            contents.files.push_back(file.absoluteFilePath());
        }
        return contents;
    }
    if (data.hasText()) {
        return refused(
            QStringLiteral("Dropped text cannot be translated. Drop a text file "
                           "from the file manager instead."));
    }
    return {};
}

}  // namespace verbalix::detail
