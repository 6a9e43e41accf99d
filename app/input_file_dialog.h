// SPDX-License-Identifier: MIT
// The file-open dialog of a job as Qt's own dialog, where the desktop portal's is not there
// (portal_file_dialog.h); Qt's native ones hang on some desktops.
#pragma once

#include <QStringList>

#include <string_view>

#include "job/user_side.h"

class QFileDialog;

namespace verbalix::detail {

// The name patterns of a file type as the dialog matches them: "*.*", which means every
// file on the old system, becomes "*" so that names without a dot are listed too.
QStringList qtNamePatterns(std::string_view pattern);

// Title, file types (the first selected), default suffix, existing files only, opening in
// directory. The file types match regardless of case, and the dialog and its columns are
// wide enough for a name, a size, a type and a date to be read whole.
void configureInputFileDialog(QFileDialog& dialog, const FileDialogSettings& settings,
                              const QString& directory);

}  // namespace verbalix::detail
