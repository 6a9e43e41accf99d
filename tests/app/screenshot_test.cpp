// SPDX-License-Identifier: MIT
// Pictures of what the program shows, taken from a real display (tests/app/under_xvfb.sh)
// into $VERBALIX_TEST_ARTIFACTS, for a person to look at. Skipped without that folder.
#include <QAccessible>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>

#include <gmock/gmock.h>

#include "app/controls/convert_button.h"
#include "app/input_file_dialog.h"
#include "app/translator_app.h"
#include "job/translation_job.h"
#include "resources/dialog_100.h"
#include "tests/app/scripted_backend.h"
#include "tests/app/slow_job.h"

namespace verbalix::detail {
namespace {

// The accessibility events of the whole program (class of the object, event) while a test
// listens; they are sent only while assistive technology is on.
std::vector<std::pair<std::string, QAccessible::Event>>* heard = nullptr;
void listen(QAccessibleEvent* event) {
    if (heard != nullptr && event->object() != nullptr) {
        heard->emplace_back(event->object()->metaObject()->className(), event->type());
    }
}

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override { start(nullptr); }
    void start(RawFiles* files) {
        const char* out = std::getenv("VERBALIX_TEST_ARTIFACTS");
        if (out == nullptr || *out == '\0') GTEST_SKIP() << "VERBALIX_TEST_ARTIFACTS is not set";
        artifacts = QString::fromLocal8Bit(out);
        ASSERT_TRUE(QDir().mkpath(artifacts));
        AppOptions options;
        options.backend = &backend;
        options.rawFiles = files;
        options.progressDelay = std::chrono::milliseconds(0);
        app = std::make_unique<TranslatorApp>(options);
        ASSERT_EQ(app->start(), 0);
        dialog = app->mainDialog();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    // What the display shows of the window, after it has had time to paint.
    QImage shot(QWidget* window, const char* name) {
        QTest::qWait(200);
        QImage image = window->screen()
                           ->grabWindow(window->winId())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(image.save(artifacts + QChar('/') + QLatin1String(name)));
        return image;
    }

    QString artifacts;
    test::ScriptedBackend backend;
    std::unique_ptr<TranslatorApp> app;
    MainDialog* dialog = nullptr;
};

// The selection colour on the button's face while files it will take are dragged over it.
TEST_F(Screenshot, ADropTarget) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::ofstream(dir.filePath("letter.txt").toStdString()) << "It was late.\r\n";
    auto* button =
        static_cast<ConvertButton*>(dialog->control(kIdOldFashioned, ControlKind::pushButton));
    const QRect place = button->geometry();
    const QImage before = shot(dialog, "main-dialog.png").copy(place);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dir.filePath("letter.txt"))});
    QDragEnterEvent enter(button->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(button, &enter);
    ASSERT_TRUE(button->litForDrop());
    const QImage lit = shot(dialog, "drop-target.png").copy(place);

    // The edge of the face takes the selection colour.
    const QColor highlight = button->palette().color(QPalette::Highlight);
    const QColor edge = lit.pixelColor(lit.width() / 2, 2);
    EXPECT_NE(before, lit);
    EXPECT_LT(std::abs(edge.hue() - highlight.hue()), 20) << edge.name().toStdString();
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->litForDrop());
}

// The progress dialog of a long job over the dialog, and what assistive technology hears
// when it shows.
TEST_F(Screenshot, AProgressDialog) {
    test::SlowFiles slow;
    start(&slow);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        std::ofstream text(dir.filePath("a long letter.txt").toStdString());
        for (int i = 0; i < 3000; ++i) text << "It was late, and you have been there.\r\n";
    }
    backend.files = {dir.filePath("a long letter.txt")};
    std::vector<std::pair<std::string, QAccessible::Event>> events;
    heard = &events;
    QAccessible::installUpdateHandler(listen);
    // The bridge to assistive technology connects in the background.
    const bool listening = QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000);

    auto progress = [this] { return dialog->jobRunner().progressDialog(); };
    test::Steps steps({
        [&] {
            if (progress() == nullptr || !progress()->isVisible()) return false;
            slow.allow(20);
            return true;
        },
        [&] {
            if (progress()->value() < 150) return false;
            QTest::qWait(300);
            const QImage screen = dialog->screen()->grabWindow(0).toImage();
            const QRect both = dialog->frameGeometry().united(progress()->frameGeometry());
            EXPECT_TRUE(screen.copy(both).save(artifacts + QStringLiteral("/progress-dialog.png")));
            QTest::mouseClick(progress()->findChild<QPushButton*>(), Qt::LeftButton);
            slow.open();
            return true;
        },
    });
    QTimer::singleShot(0, dialog, [this] {
        QTest::mouseClick(dialog->control(kIdModern, ControlKind::pushButton), Qt::LeftButton);
    });
    QTimer watchdog;  // a step that never happens must not hang the test
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        slow.open();
        if (progress() != nullptr) emit progress()->canceled();
    });
    watchdog.start(20000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return steps.done() && progress() == nullptr; }, 60000));
    QAccessible::installUpdateHandler(nullptr);
    heard = nullptr;
    EXPECT_FALSE(QFile::exists(dir.filePath("MODERN.TMP")));
    if (!listening) GTEST_SKIP() << "assistive technology is off: the announcement was not heard";
    EXPECT_THAT(events, ::testing::Contains(std::pair<std::string, QAccessible::Event>(
                            "QProgressDialog", QAccessible::Alert)));
}

TEST_F(Screenshot, QtsOwnFileDialog) {
    QFileDialog fileDialog(dialog);
    configureInputFileDialog(fileDialog, inputFileDialogSettings(),
                             QStringLiteral("/usr/share/doc"));
    fileDialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fileDialog));
    QTest::qWait(500);  // the folder is read in the background
    shot(&fileDialog, "file-dialog.png");
}

}  // namespace
}  // namespace verbalix::detail
