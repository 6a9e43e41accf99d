// SPDX-License-Identifier: MIT
// The program's help window: shows the help file (HTML) from its first page, or, when
// it was not found, says so and lists the places that were searched.
#pragma once

#include <QTextBrowser>

#include "platform/help_file_search.h"

namespace verbalix::detail {

class HelpWindow : public QTextBrowser {
public:
    explicit HelpWindow(QWidget* owner);

    // Loads the file anew (or the not-found page), shows the window and brings it up.
    void showHelp(const HelpFileSearch& search);
};

// The page shown when the help file is missing.
QString helpNotFoundPage(const HelpFileSearch& search);

}  // namespace verbalix::detail
