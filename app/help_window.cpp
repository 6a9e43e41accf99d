#include "app/help_window.h"

#include <QScrollBar>
#include <QUrl>

namespace verbalix {

HelpWindow::HelpWindow(QWidget* owner) : QTextBrowser(owner) {
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Verbalix Help"));
    setOpenExternalLinks(true);
    resize(600, 520);
}

void HelpWindow::showHelp(const HelpLookup& lookup) {
    if (lookup.found) {
        // The file's name does not say HTML, so the type is given.
        clearHistory();
        setSource(QUrl::fromLocalFile(QString::fromStdString(lookup.path)),
                  QTextDocument::HtmlResource);
        reload();
    } else {
        setHtml(helpNotFoundPage(lookup));
    }
    verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
}

QString helpNotFoundPage(const HelpLookup& lookup) {
    QString page = QStringLiteral("<h2>Help is not available</h2><p>The help file ") +
                   QString::fromUtf8(kHelpFileName.data(),
                                     static_cast<qsizetype>(kHelpFileName.size())) +
                   QStringLiteral(" was not found. These places were searched:</p><ul>");
    for (const std::string& place : lookup.searched) {
        page += QStringLiteral("<li><code>") + QString::fromStdString(place).toHtmlEscaped() +
                QStringLiteral("</code></li>");
    }
    page += QStringLiteral("</ul>");
    return page;
}

}  // namespace verbalix
