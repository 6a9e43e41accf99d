// SPDX-License-Identifier: MIT
// What a drop onto a convert button brings: local files to translate, or the reason it is
// refused. Only a whole drop of local files that are not folders is taken; a drop with
// anything else in it is refused whole, so that half of what the user meant is not done.
#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

namespace verbalix::detail {

struct DropContents {
    QStringList files;  // absolute paths in the order dropped; empty when refused
    QString refusal;    // why the drop is refused, for the user; empty when taken

    bool taken() const { return refusal.isEmpty() && !files.isEmpty(); }
};

// Empty contents (no files, no refusal) when the data holds nothing a drop could mean:
// such a drag is not taken at all.
DropContents readDrop(const QMimeData& data);

}  // namespace verbalix::detail
