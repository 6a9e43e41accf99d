// SPDX-License-Identifier: MIT
// The file-open dialog of a job: the portal's, or Qt's own (file_dialog_choice.h).
#pragma once

#include <QStringList>

#include <string_view>

#include "app/file_dialog_choice.h"
#include "job/user_side.h"

class QFileDialog;

namespace verbalix {

// The name patterns of a file type as the dialog matches them: "*.*", which means every
// file on the old system, becomes "*" so that names without a dot are listed too.
QStringList qtNamePatterns(std::string_view pattern);

// Title, file types (the first selected), default suffix, existing files only, opening in
// directory. In Qt's own dialog the file types match regardless of case, and the dialog and
// its columns are wide enough for a name, a size, a type and a date to be read whole.
void configureInputFileDialog(QFileDialog& dialog, const FileDialogSettings& settings,
                              const QString& directory,
                              FileDialogKind kind = FileDialogKind::qtOwn);

}  // namespace verbalix
