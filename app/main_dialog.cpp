// SPDX-License-Identifier: MIT
#include "app/main_dialog.h"

#include "app/controls/convert_button.h"
#include "app/help_window.h"
#include "job/run_state.h"
#include "job/translation_job.h"
#include "modern/modern_translator.h"
#include "oldstyle/old_fashioned_translator.h"
#include "platform/self_path.h"
#include "resources/dialog_100.h"

namespace verbalix {

namespace {

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* makeButton(const ControlTemplate& item, QWidget* parent) {
    if (item.id != kIdOldFashioned && item.id != kIdModern) return nullptr;
    const bool old = item.id == kIdOldFashioned;
    auto* button = new ConvertButton(old ? ConvertFace::oldFashioned : ConvertFace::modern, parent);
    const QString what = fromView(old ? kOldFashionedLabel : kModernLabel);
    button->setToolTip(what);
    button->setAccessibleName(what);
    return button;
}

}  // namespace

MainDialog::MainDialog(RunState& state, DesktopBackend& backend, const DialogResources& resources)
    : state_(state), desktop_(*this, backend) {
    DialogBuildHooks hooks;
    hooks.makePushButton = makeButton;
    hooks.bitmap = [&resources](int bitmapId) {
        return bitmapId == kPictureBitmapId ? resources.picture : QIcon();
    };
    hooks.command = [this](int id) { command(id); };
    controls_ = buildDialog(*this, kDialog100, hooks);
    setWindowIcon(resources.windowIcon);
    help_ = findHelpFile(ownExecutablePath(), helpSearchEnvironment());
}

MainDialog::~MainDialog() = default;

QWidget* MainDialog::control(int id, ControlKind kind) const {
    for (const BuiltControl& c : controls_) {
        if (c.item->id == id && c.item->kind == kind) return c.widget;
    }
    return nullptr;
}

void MainDialog::command(int id) {
    switch (id) {
        case kIdOldFashioned:
            translationJob(oldFashionedStyle, desktop_, state_);
            break;
        case kIdModern:
            translationJob(modernStyle, desktop_, state_);
            break;
        case kIdExit:
            accept();
            break;
        case kIdHelp:
            showHelp();
            break;
        default:
            break;
    }
}

void MainDialog::showHelp() {
    if (helpWindow_ == nullptr) helpWindow_ = new HelpWindow(this);
    helpWindow_->showHelp(help_);
}

}  // namespace verbalix
