// SPDX-License-Identifier: MIT
#include "app/main_dialog.h"

#include <QFileInfo>
#include <QKeyEvent>

#include "app/controls/convert_button.h"
#include "app/help_window.h"
#include "io/run_state.h"
#include "modern/modern_translator.h"
#include "oldstyle/old_fashioned_translator.h"
#include "platform/self_path.h"
#include "resources/dialog_100.h"

namespace verbalix::detail {

namespace {

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Passed to buildDialog as the hook for push buttons, and returns null for every id but the two
// convert buttons. The constructor later casts the controls of those two ids to ConvertButton
// without a check, so both must keep being made here as that class.
QPushButton* makeButton(const ControlTemplate& item, QWidget* parent) {
    if (item.id != kIdOldFashioned && item.id != kIdModern) return nullptr;
    const bool old = item.id == kIdOldFashioned;
    auto* button = new ConvertButton(old ? ConvertFace::oldFashioned : ConvertFace::modern, parent);
    const QString what = fromView(old ? kOldFashionedLabel : kModernLabel);
    button->setToolTip(what);
    button->setAccessibleName(what);
    return button;
}

// Any id other than kIdOldFashioned gives the modern style, so callers pass only the ids of the
// two convert buttons.
const TranslationStyle& styleOf(int id) {
    return id == kIdOldFashioned ? oldFashionedStyle : modernStyle;
}

// What the controls that show no text of their own are called for assistive technology;
// the convert buttons are named by the labels beside them (makeButton).
struct AccessibleName {
    int id;
    ControlKind kind;
    const char* name;
    const char* description;
};
// Each row must match a control of the template in both id and kind, because the constructor uses
// the widget it finds without a null test. The texts are read as Latin-1.
constexpr AccessibleName kAccessibleNames[] = {
    {kIdPicture, ControlKind::bitmapButton, "Picture",
     "A waving flag drawn across the mouth of a face seen in profile"},
    {101, ControlKind::shadeFrame, "Verbalix Translator", "Frame around the whole dialog"},
    {kIdHelp, ControlKind::shadeFrame, "Picture frame", "Frame around the picture"},
    {10, ControlKind::shadeFrame, "Help and Exit", "Frame around Help, Exit and the version"},
};

// The caption, and while files wait, their names (the first few).
QString titleWith(const QStringList& waiting) {
    QString title = fromView(kDialog100.caption);
    if (waiting.isEmpty()) return title;
    constexpr int kNamesShown = 3;
    QStringList names;
    for (qsizetype i = 0; i < waiting.size() && i < kNamesShown; ++i) {
        names.push_back(QFileInfo(waiting[i]).fileName());
    }
    QString list = names.join(QStringLiteral(", "));
    // With five files a.doc to e.doc waiting, the list reads "a.doc, b.doc, c.doc and 2 more";
    // with exactly three there is no such ending.
    if (waiting.size() > kNamesShown) {
        list += QStringLiteral(" and %1 more").arg(waiting.size() - kNamesShown);
    }
    return title + QStringLiteral(" (waiting: %1)").arg(list);
}

}  // namespace

// The runner is handed desktop_, so desktop_ must stay declared before runner_ in the class. The
// hooks and the drop handlers lead back into command() and dropped(), which both end in
// translate().
MainDialog::MainDialog(RunState& state, DesktopBackend& backend, const DialogResources& resources,
                       JobProgress& progress, std::chrono::milliseconds progressDelay)
    : state_(state),
      desktop_(*this, backend),
      runner_(*this, desktop_, state, progress, progressDelay) {
    DialogBuildHooks hooks;
    hooks.makePushButton = makeButton;
    // Holds the caller's resources by reference, so this hook must not be called once they are
    // gone; TranslatorApp::start() keeps them only until it returns.
    hooks.bitmap = [&resources](int bitmapId) {
        return bitmapId == kPictureBitmapId ? resources.picture : QIcon();
    };
    hooks.command = [this](int id) { command(id); };
    controls_ = buildDialog(*this, kDialog100, hooks);
    for (int id : {kIdOldFashioned, kIdModern}) {
        auto* button = static_cast<ConvertButton*>(control(id, ControlKind::pushButton));
        // The capture binds to the style object itself and not to the loop's id, so each button
        // keeps its own style after the loop has ended.
        button->setDropHandler([this, &style = styleOf(id)](const DropContents& contents) {
            dropped(style, contents);
        });
    }
    for (const AccessibleName& a : kAccessibleNames) {
        QWidget* widget = control(a.id, a.kind);
        widget->setAccessibleName(QString::fromLatin1(a.name));
        widget->setAccessibleDescription(QString::fromLatin1(a.description));
    }
    setWindowIcon(resources.windowIcon);
    help_ = findHelpFile(ownExecutablePath(), helpSearchEnvironment());
}

MainDialog::~MainDialog() = default;

// Returns the first control that matches both values, or null when none does. The id alone would
// not do, since a button and a frame can share one.
QWidget* MainDialog::control(int id, ControlKind kind) const {
    for (const BuiltControl& c : controls_) {
        if (c.item->id == id && c.item->kind == kind) return c.widget;
    }
    return nullptr;
}

void MainDialog::command(int id) {
    switch (id) {
        case kIdOldFashioned:
        case kIdModern: {
            // The list is copied because the next call empties waiting_. Clearing it before the
            // jobs start means that the title no longer shows the names while they run, and that a
            // later click asks for a file again.
            const QStringList files = waiting_;
            setWaitingFiles({});
            translate(styleOf(id), files);
            break;
        }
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

void MainDialog::setWaitingFiles(const QStringList& files) {
    waiting_ = files;
    setWindowTitle(titleWith(waiting_));
}

void MainDialog::keyPressEvent(QKeyEvent* event) {
    // Returning without the base class keeps this key press from closing the dialog. Escape
    // together with a modifier goes to QDialog even while files wait.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        !waiting_.isEmpty()) {
        setWaitingFiles({});
        return;
    }
    QDialog::keyPressEvent(event);
}

void MainDialog::translate(const TranslationStyle& style, const QStringList& files) {
    // A drop that arrives while a job waits in one of its boxes must not start a second
    // job on the same run; the buttons take no drop meanwhile.
    if (translating_) return;
    translating_ = true;
    for (int id : {kIdOldFashioned, kIdModern}) {
        control(id, ControlKind::pushButton)->setAcceptDrops(false);
    }
    if (files.isEmpty()) {
        runner_.run(style);
    } else {
        for (const QString& file : files) {
            // The path is handed over just before each run because QtDesktop holds a single one
            // and gives it up to the first chooseInputFile(). Three files thus mean three
            // hand-overs and three runs.
            desktop_.giveNextFile(file);
            runner_.run(style);
        }
    }
    // Reached after the last file, so the buttons refuse drops for the whole batch and not just
    // for one job.
    for (int id : {kIdOldFashioned, kIdModern}) {
        control(id, ControlKind::pushButton)->setAcceptDrops(true);
    }
    translating_ = false;
}

// A refusal wins over any files in the same drop, and a drop with neither does nothing. The flag
// is tested here as well as in translate() so that no refusal box opens on top of a running job.
void MainDialog::dropped(const TranslationStyle& style, const DropContents& contents) {
    if (translating_) return;
    if (!contents.refusal.isEmpty()) {
        desktop_.messageBox(contents.refusal.toStdString(), "Hello!", kMbOk | kMbIconExclamation);
    } else if (!contents.files.isEmpty()) {
        translate(style, contents.files);
    }
}

void MainDialog::showHelp() {
    // The window is kept after the first call, so later calls show the same one again. Being its
    // parent, the dialog deletes it.
    if (helpWindow_ == nullptr) helpWindow_ = new HelpWindow(this);
    helpWindow_->showHelp(help_);
}

}  // namespace verbalix::detail
