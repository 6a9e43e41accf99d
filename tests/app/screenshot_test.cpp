// SPDX-License-Identifier: MIT
// Pictures of what the program shows, taken from a real display (tests/app/under_xvfb.sh)
// into $VERBALIX_TEST_ARTIFACTS, for a person to look at. Skipped without that folder.
#include <QDir>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <fstream>

#include <gmock/gmock.h>

#include "app/controls/convert_button.h"
#include "app/input_file_dialog.h"
#include "app/translator_app.h"
#include "job/translation_job.h"
#include "resources/dialog_100.h"
#include "tests/app/scripted_backend.h"

namespace verbalix {
namespace {

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        const char* out = std::getenv("VERBALIX_TEST_ARTIFACTS");
        if (out == nullptr || *out == '\0') GTEST_SKIP() << "VERBALIX_TEST_ARTIFACTS is not set";
        artifacts = QString::fromLocal8Bit(out);
        ASSERT_TRUE(QDir().mkpath(artifacts));
        AppOptions options;
        options.backend = &backend;
        app = std::make_unique<TranslatorApp>(options);
        ASSERT_EQ(app->start(), 0);
        dialog = app->mainDialog();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    // What the display shows of the window, after it has had time to paint.
    QImage shot(QWidget* window, const char* name) {
        QTest::qWait(200);
        const QImage image = window->screen()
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
}  // namespace verbalix
