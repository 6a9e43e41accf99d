// SPDX-License-Identifier: MIT
#include "app/translator_app.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

#include "app/controls/accessible_controls.h"
#include "app/dialog_builder.h"
#include "resources/dialog_100.h"

// The bundled resources live in this static library; nothing else refers to them.
static void initBundledResources() { Q_INIT_RESOURCE(verbalix); }

namespace verbalix::detail {

namespace {

constexpr int kIconSizes[] = {16, 22, 32, 48, 64, 128, 256};

}  // namespace

std::optional<DialogResources> loadDialogResources(const QString& prefix) {
    // Has to come before the exists() tests: until the library's resources are registered, paths
    // under ":/verbalix" are not found.
    initBundledResources();
    const QString picture = prefix + QStringLiteral("/picture_1100.png");
    const QString icon = prefix + QStringLiteral("/vxicon_32.png");
    // Tested on the files because a QIcon made from a file name can be non-null even when the file
    // does not exist.
    if (!QFile::exists(picture) || !QFile::exists(icon)) return std::nullopt;
    DialogResources resources;
    resources.picture = QIcon(picture);  // picks up picture_1100@2x.png by itself
    resources.windowIcon.addFile(icon, QSize(32, 32));
    for (int size : kIconSizes) {
        // Both places take the same number, so 48 gives "/icons/48x48/verbalix.png". A missing
        // size is skipped, and 32 was already added from vxicon_32.png.
        const QString file = prefix + QStringLiteral("/icons/%1x%1/verbalix.png").arg(size);
        if (size != 32 && QFile::exists(file))
            resources.windowIcon.addFile(file, QSize(size, size));
    }
    if (resources.picture.isNull() || resources.windowIcon.isNull()) return std::nullopt;
    return resources;
}

// The members refer to one another, so their order in the class matters: progress_ and files_ come
// before watchedFiles_, and that, memory_ and clock_ before state_.
TranslatorApp::TranslatorApp(AppOptions options)
    : options_(std::move(options)),
      watchedFiles_(options_.rawFiles != nullptr ? *options_.rawFiles : files_, progress_),
      state_(Services{watchedFiles_, memory_, clock_}),
      backend_(options_.backend != nullptr ? *options_.backend : systemBackend_) {
    QAccessible::installFactory(accessibleControl);
}

TranslatorApp::~TranslatorApp() {
    // The dialog goes first, while the accessibility factory and the state, backend and progress
    // it refers to still exist.
    dialog_.reset();
    QAccessible::removeFactory(accessibleControl);
}

// Only returns the failure code, without telling the user; run() passes it to reportFailure(). On
// success the dialog is shown, but no event loop runs yet.
int TranslatorApp::start() {
    const std::optional<DialogResources> resources = loadDialogResources(options_.resourcePrefix);
    if (!resources) return kResourcesMissing;
    dialog_ = std::make_unique<MainDialog>(state_, backend_, *resources, progress_,
                                           options_.progressDelay);
    dialog_->setWaitingFiles(options_.files);
    QApplication::setWindowIcon(resources->windowIcon);
    // Placed by the template, from the top left of the screen's free area.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The template's position is in dialog units, which depend on the dialog's font, so it can
        // be converted only once the dialog exists. Only the top left corner is used.
        const QRect place = dialogUnitsToPixels(kDialog100.rect, dialogBaseUnits(dialog_->font()));
        dialog_->move(screen->availableGeometry().topLeft() + place.topLeft());
    }
    // Exit, Close and Escape all end the dialog, and with it the program, with status 0.
    QObject::connect(dialog_.get(), &QDialog::finished, qApp, [] { QCoreApplication::exit(0); });
    dialog_->show();
    return 0;
}

int TranslatorApp::run() {
    const int failure = start();
    // The event loop is not entered after a failure, as there would be no dialog to end it.
    if (failure != 0) return reportFailure(failure);
    return QApplication::exec();
}

int TranslatorApp::reportFailure(int code) {
    if (code == kResourcesMissing) {
        // There is no owner to name, since start() fails this way before it creates the dialog.
        backend_.messageBox(nullptr, "BWCC.DLL not found.", "Hello!", kMbOk | kMbIconStop);
        return 0;
    }
    std::fprintf(stderr, "verbalix: start-up failed (code %d)\n", code);
    return 1;
}

}  // namespace verbalix::detail
