// SPDX-License-Identifier: MIT
// verbalix: the desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <unistd.h>

#include "app/display_check.h"
#include "app/translator_app.h"
#include "job/job_outcome.h"
#include "platform/out_of_memory.h"
#include "verbalix/version.h"

namespace {

constexpr char kNoDisplay[] = "verbalix: cannot open display\n";
// A shortage anywhere ends with the words a job's shortage is reported with.
[[noreturn]] void endForLackOfMemory() noexcept {
    verbalix::detail::exitForLackOfMemory(
        "verbalix", verbalix::detail::outcomeText(verbalix::detail::Outcome::notEnoughMemory));
}

// Before any other static object of the program is built, so that a shortage anywhere
// ends as this message.
[[gnu::constructor(101)]] void endShortagesWithAMessage() {
    verbalix::detail::exitOnLackOfMemory<endForLackOfMemory>();
}

// Only while Qt connects to the window system: its failure there is fatal (an abort), so
// it is turned into our message and exit status 1 instead. Its own warnings about the
// connection are dropped, as the message says it all.
void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        ssize_t written = ::write(STDERR_FILENO, kNoDisplay, sizeof kNoDisplay - 1);
        (void)written;
        ::_exit(1);
    }
    if (context.category != nullptr && std::strncmp(context.category, "qt.qpa", 6) == 0) return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void describeArguments(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Joke translator for plain text files. The files named wait in the "
                       "window: the next click of a convert button translates them in order, "
                       "Escape forgets them."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A text file to translate."),
                                 QStringLiteral("[FILE...]"));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("verbalix"));
    QCoreApplication::setApplicationVersion(
        QString::fromUtf8(verbalix::detail::kShortVersion.data(),
                          static_cast<qsizetype>(verbalix::detail::kShortVersion.size())));
    QCommandLineParser parser;
    describeArguments(parser);
    {
        // --help and --version answer before Qt starts, so they need no display. Qt's own
        // options (-platform...) are not known yet: such a command line is read below.
        QStringList arguments;
        for (int i = 0; i < argc; ++i) arguments.push_back(QString::fromLocal8Bit(argv[i]));
        if (parser.parse(arguments)) {
            if (parser.isSet(QStringLiteral("help"))) {
                // Without an application object the parser does not know the program's name.
                std::fputs(qPrintable(parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                                QStringLiteral("verbalix"))),
                           stdout);
                return 0;
            }
            if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
        }
    }

    if (!verbalix::detail::displayConfigured(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                             std::getenv("WAYLAND_DISPLAY"))) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    // The installed desktop entry's name: the window system finds the icon through it.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.verbalix.Verbalix"));

    qInstallMessageHandler(startupMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    parser.process(app);

    verbalix::detail::AppOptions options;
    // Absolute now: a later file dialog may change where relative names would point.
    for (const QString& file : parser.positionalArguments()) {
        options.files.push_back(QFileInfo(file).absoluteFilePath());
    }
    verbalix::detail::TranslatorApp translator(options);
    return translator.run();
}
