// SPDX-License-Identifier: MIT
#include "app/help_window.h"

#include <QScrollBar>
#include <QUrl>

namespace verbalix::detail {

namespace {

const QString kTitle = QStringLiteral("Verbalix Help");

}  // namespace

HelpWindow::HelpWindow(QWidget* owner) : QTextBrowser(owner) {
    setWindowFlag(Qt::Window);
    setWindowTitle(kTitle);
    setOpenExternalLinks(true);
    resize(600, 520);
}

void HelpWindow::showHelp(const HelpFileSearch& search) {
    if (!search.found.empty()) {
        // The file's name does not say HTML, so the type is given.
        clearHistory();
        setSource(QUrl::fromLocalFile(QString::fromStdString(search.found)),
                  QTextDocument::HtmlResource);
        reload();
    } else {
        setHtml(helpNotFoundPage(search));
    }
    // The file's own title when it has one, so the window says which help it shows.
    setWindowTitle(documentTitle().isEmpty() ? kTitle : documentTitle());
    verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
}

QString helpNotFoundPage(const HelpFileSearch& search) {
    QString page =
        QStringLiteral("<h2>Help is not available</h2><p>The help file ") +
        QString::fromUtf8(kHelpFileName.data(), static_cast<qsizetype>(kHelpFileName.size())) +
        QStringLiteral(" was not found in any of these folders:</p><ul>");
    for (const std::string& place : search.searched) {
        page += QStringLiteral("<li><code>") + QString::fromStdString(place).toHtmlEscaped() +
                QStringLiteral("</code></li>");
    }
    page += QStringLiteral("</ul>");
    return page;
}

}  // namespace verbalix::detail
