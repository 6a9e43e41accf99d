// SPDX-License-Identifier: MIT
// Whole jobs started from the dialog's buttons, with the file dialog and the boxes
// answered by a script: the calls in their order, and the file written.
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPaintEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include <gmock/gmock.h>

#include "app/translator_app.h"
#include "platform/program_start.h"
#include "resources/dialog_100.h"
#include "tests/app/scripted_backend.h"
#include "tests/support/temp_dir.h"

namespace verbalix {
namespace {

using ::testing::ElementsAreArray;

const std::string kFileCall =
    "file Select Ascii text file to translate | All Files (*.*)=*.* DOC Files (*.doc)=*.doc "
    "TXT Files (*.txt)=*.txt | txt must-exist";

// Writes "paint" into the backend's log whenever the whole dialog is painted (a button
// that is pressed repaints only its own part).
class PaintLog : public QObject {
public:
    explicit PaintLog(std::vector<std::string>& log) : log_(log) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(event)->rect() == static_cast<QWidget*>(watched)->rect()) {
            log_.push_back("paint");
        }
        return false;
    }

private:
    std::vector<std::string>& log_;
};

class JobTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        AppOptions options;
        options.backend = &backend;
        app = std::make_unique<TranslatorApp>(options);
        ASSERT_EQ(app->start(), 0);
        dialog = app->mainDialog();
        backend.expectedOwner = dialog;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QCoreApplication::processEvents();
        dialog->installEventFilter(&paints);
    }
    std::string path(const char* name) { return dir.filePath(name).toStdString(); }
    void writeFile(const char* name, const std::string& bytes) {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    void click(int id) {
        QTest::mouseClick(dialog->control(id, ControlKind::pushButton), Qt::LeftButton);
    }

    QTemporaryDir dir;
    testing::ScriptedBackend backend;
    PaintLog paints{backend.log};
    std::unique_ptr<TranslatorApp> app;
    MainDialog* dialog = nullptr;
};

// A one-character line is copied unchanged and draws nothing; the first draw of the run
// (state 0 -> 1, high half 0) is below 50, so the blessing follows.
const std::string kOldOutputOfI = "\r\nI\r\n\r\n\r\nMay God bless thee\r\n\r\n\r\n";

TEST_F(JobTest, OldFashionedJobRepaintsBeforeTranslatingAndAsksToView) {
    writeFile("in.txt", "I\r\n");
    backend.files.push_back(QString::fromStdString(path("in.txt")));
    backend.answers.push_back(MessageBoxAnswer::no);
    click(kIdOldFashioned);

    const std::string out = path("OLDSTYLE.TMP");
    EXPECT_THAT(backend.log, ElementsAreArray({kFileCall, std::string("paint"),
                                               "box Done! 4  Translation is in the file " + out +
                                                   "\rDo you wish to to view the translation?"}));
    EXPECT_EQ(testing::readFile(out), kOldOutputOfI);
    EXPECT_FALSE(backend.wrongOwner);
    EXPECT_FALSE(backend.cursorBusyDuringPrompt);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(JobTest, ABackslashInTheInputNameIsNoDirectory) {
    writeFile("a\\b.txt", "I\r\n");
    backend.files.push_back(QString::fromStdString(path("a\\b.txt")));
    backend.answers.push_back(MessageBoxAnswer::no);
    click(kIdOldFashioned);

    const std::string out = path("OLDSTYLE.TMP");
    EXPECT_EQ(backend.log.back(), "box Done! 4  Translation is in the file " + out +
                                      "\rDo you wish to to view the translation?");
    EXPECT_EQ(testing::readFile(out), kOldOutputOfI);
    EXPECT_FALSE(QFile::exists(dir.filePath("a\\OLDSTYLE.TMP")));
}

TEST_F(JobTest, SecondJobOpensWhereTheFirstFileWasAndYesStartsTheViewer) {
    writeFile("a.txt", "I\r\n");
    writeFile("b.txt", "I");
    backend.files = {QString::fromStdString(path("a.txt")), QString::fromStdString(path("b.txt"))};
    backend.answers = {MessageBoxAnswer::no, MessageBoxAnswer::yes};
    backend.starts = {StartResult::started};
    click(kIdOldFashioned);
    backend.log.clear();
    click(kIdOldFashioned);

    // The second draw of the run: state 134775814, high half 2056, 2056 * 100 / 65536 = 3.
    const std::string out = path("OLDSTYLE.TMP");
    EXPECT_THAT(backend.log,
                ElementsAreArray({kFileCall, std::string("paint"),
                                  "box Done! 4  Translation is in the file " + out +
                                      "\rDo you wish to to view the translation?",
                                  std::string("paint"), "start WINWORD.EXE " + out + " 3"}));
    EXPECT_EQ(testing::readFile(out), kOldOutputOfI);
    ASSERT_EQ(backend.directories.size(), 2u);
    EXPECT_EQ(backend.directories[1], dir.path());
}

TEST_F(JobTest, ModernJobSendsNoRepaintAndWritesTheDisclaimerFirst) {
    writeFile("in.txt", "");
    backend.files.push_back(QString::fromStdString(path("in.txt")));
    backend.answers.push_back(MessageBoxAnswer::no);
    click(kIdModern);

    const std::string out = path("MODERN.TMP");
    EXPECT_THAT(backend.log,
                ElementsAreArray({kFileCall, "box Done! 4  Translation is in the file " + out +
                                                 "\rDo you wish to to view the translation?"}));
    const std::string opening =
        "\r\n        Please be aware that the following may, or may not, be\r\n"
        "        offensive to some readers.\r\n\r\n";
    EXPECT_EQ(testing::readFile(out).substr(0, opening.size()), opening);
    EXPECT_FALSE(backend.wrongOwner);
}

TEST_F(JobTest, FailuresAndCancelReportAsTheJobSays) {
    const struct {
        const char* name;
        QString chosen;
        std::vector<std::string> log;
    } cases[] = {
        {"cancel", QString(), {kFileCall}},
        {"missing input", dir.filePath("gone.txt"), {kFileCall, "box Hello! 48 File not found"}},
        {"directory as input", dir.path(), {kFileCall, "box Hello! 48 File not found"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.log.clear();
        backend.files = {c.chosen};
        click(kIdOldFashioned);
        EXPECT_THAT(backend.log, ElementsAreArray(c.log));
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
}

// The job brackets its translator with these two calls; between them the whole program
// shows the hourglass, and afterwards the cursor it had before.
TEST_F(JobTest, WaitCursorIsTheHourglassUntilRestored) {
    QtDesktop& desktop = dialog->desktop();
    desktop.setWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    desktop.restoreCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace verbalix
