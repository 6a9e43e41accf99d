// SPDX-License-Identifier: MIT
// A job long enough for its progress dialog, on a file read only as fast as the test lets
// it: the window stays live, the bar moves, and Cancel leaves nothing behind.
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QPaintEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include <sys/stat.h>

#include <gmock/gmock.h>

#include "app/translator_app.h"
#include "resources/dialog_100.h"
#include "tests/app/scripted_backend.h"
#include "tests/app/slow_job.h"
#include "tests/support/temp_dir.h"

namespace verbalix::detail {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PaintCount : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

// The fields of the run that a job may change.
struct RunFields {
    explicit RunFields(const RunState& s)
        : random(s.random.state()),
          ioFailed(s.ioFailed),
          outOfMemory(s.outOfMemory),
          jobPath(s.jobPath),
          paragraphOpen(s.paragraphOpen),
          paragraphIndent(s.paragraphIndent) {}
    bool operator==(const RunFields&) const = default;
    std::uint32_t random;
    bool ioFailed;
    bool outOfMemory;
    std::string jobPath;
    bool paragraphOpen;
    int paragraphIndent;
};

class LongJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        std::ofstream text(input().toStdString(), std::ios::binary);
        for (int i = 0; i < 2000; ++i) {
            text << "It was late, and you have been there. It is said that he was right.\r\n";
        }
    }
    QString input() const { return dir.filePath("in.txt"); }
    void start(RawFiles* files) {
        AppOptions options;
        options.backend = &backend;
        options.rawFiles = files;
        options.progressDelay = std::chrono::milliseconds(0);  // every translation is long
        app = std::make_unique<TranslatorApp>(options);
        ASSERT_EQ(app->start(), 0);
        dialog = app->mainDialog();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    // Clicks the button and returns when the job has ended; the steps run meanwhile. If
    // they do not finish, the reads are let through and the job cancelled, so that a
    // failing test still ends.
    void clickAndRun(int id, std::deque<std::function<bool()>> steps) {
        test::Steps run(std::move(steps));
        bool ended = false;
        QTimer::singleShot(0, dialog, [&] {
            QTest::mouseClick(dialog->control(id, ControlKind::pushButton), Qt::LeftButton);
            ended = true;
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            slow.open();
            if (QProgressDialog* p = dialog->jobRunner().progressDialog()) emit p->canceled();
        });
        watchdog.start(20000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 60000));
        EXPECT_TRUE(run.done()) << "a step did not happen";
    }
    QProgressDialog* progress() { return dialog->jobRunner().progressDialog(); }

    QTemporaryDir dir;
    test::ScriptedBackend backend;
    test::SlowFiles slow;
    std::unique_ptr<TranslatorApp> app;
    MainDialog* dialog = nullptr;
};

TEST_F(LongJobTest, TheWindowLivesTheBarMovesAndCancelLeavesTheRunAsItWas) {
    start(&slow);
    PaintCount painted;
    dialog->installEventFilter(&painted);
    const struct {
        int id;
        const char* output;
    } styles[] = {{kIdOldFashioned, "OLDSTYLE.TMP"}, {kIdModern, "MODERN.TMP"}};
    for (const auto& style : styles) {
        SCOPED_TRACE(style.output);
        backend.log.clear();
        backend.files = {input()};
        slow.hold();
        const RunFields before(app->state());
        int value = -1;
        int readsAtCancel = 0;
        clickAndRun(style.id,
                    {
                        [&] {
                            if (progress() == nullptr || !progress()->isVisible()) return false;
                            // A bar of steps once the input is open and its size known.
                            if (progress()->maximum() != 1000) return false;
                            EXPECT_EQ(progress()->labelText(), "Translating in.txt");
                            EXPECT_EQ(QApplication::activeModalWidget(), progress());
                            slow.allow(5);
                            return true;
                        },
                        [&] {  // the bar moves as the file is read
                            if (progress()->value() <= 0) return false;
                            value = progress()->value();
                            painted.paints = 0;
                            dialog->update();
                            return true;
                        },
                        [&] { return painted.paints > 0; },  // the window repaints meanwhile
                        [&] {
                            slow.allow(5);
                            return true;
                        },
                        [&] {
                            if (progress()->value() <= value) return false;
                            readsAtCancel = slow.reads;
                            QTest::mouseClick(progress()->findChild<QPushButton*>(),
                                              Qt::LeftButton);
                            slow.allow(1000000);
                            return true;
                        },
                    });
        // No read after the cancel but the one already waiting, nothing left on disk, and
        // nothing more said: no failure, no question.
        EXPECT_LE(slow.reads - readsAtCancel, 1);
        EXPECT_FALSE(QFile::exists(dir.filePath(style.output)));
        EXPECT_THAT(backend.log, ::testing::Not(::testing::Contains(HasSubstr("box"))));
        EXPECT_TRUE(RunFields(app->state()) == before);
        EXPECT_EQ(progress(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // The next job gives the bytes that the run's first job gives.
    slow.open();
    backend.files = {input()};
    backend.answers = {MessageBoxAnswer::no};
    clickAndRun(kIdOldFashioned, {});
    const std::string afterCancel = test::readFile(dir.filePath("OLDSTYLE.TMP").toStdString());
    ASSERT_TRUE(QFile::remove(dir.filePath("OLDSTYLE.TMP")));
    start(nullptr);
    backend.files = {input()};
    backend.answers = {MessageBoxAnswer::no};
    clickAndRun(kIdOldFashioned, {});
    EXPECT_TRUE(test::readFile(dir.filePath("OLDSTYLE.TMP").toStdString()) == afterCancel);
    EXPECT_GT(afterCancel.size(), 100000u);
}

// A FIFO that nobody writes to: its open waits for ever, and Cancel still ends the job at
// once, as if it had never started (the real files of the program, woken by a signal).
TEST_F(LongJobTest, CancelEndsAnOpenThatWaits) {
    const QString fifo = dir.filePath("pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    start(nullptr);
    backend.files = {fifo};
    const RunFields before(app->state());
    clickAndRun(kIdOldFashioned, {
                                     [&] {
                                         if (progress() == nullptr || !progress()->isVisible())
                                             return false;
                                         EXPECT_EQ(progress()->labelText(), "Translating pipe.txt");
                                         QTest::mouseClick(progress()->findChild<QPushButton*>(),
                                                           Qt::LeftButton);
                                         return true;
                                     },
                                 });
    EXPECT_THAT(backend.log, ::testing::Not(::testing::Contains(HasSubstr("box"))));
    EXPECT_FALSE(QFile::exists(dir.filePath("OLDSTYLE.TMP")));
    EXPECT_TRUE(RunFields(app->state()) == before);
    EXPECT_EQ(progress(), nullptr);
}

// What assistive technology finds in the progress dialog: its name, and a bar with a value.
TEST_F(LongJobTest, TheProgressDialogIsReadable) {
    start(&slow);
    backend.files = {input()};
    clickAndRun(
        kIdModern,
        {
            [&] {
                if (progress() == nullptr || !progress()->isVisible()) return false;
                slow.allow(3);
                return true;
            },
            [&] {
                if (progress()->value() <= 0) return false;
                QAccessibleInterface* box = QAccessible::queryAccessibleInterface(progress());
                EXPECT_EQ(box->role(), QAccessible::Dialog);
                EXPECT_EQ(box->text(QAccessible::Name), "Translating in.txt");
                auto* bar =
                    QAccessible::queryAccessibleInterface(progress()->findChild<QProgressBar*>());
                EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
                EXPECT_GT(bar->valueInterface()->currentValue().toInt(), 0);
                QTest::mouseClick(progress()->findChild<QPushButton*>(), Qt::LeftButton);
                slow.open();
                return true;
            },
        });
    EXPECT_FALSE(QFile::exists(dir.filePath("MODERN.TMP")));
}

}  // namespace
}  // namespace verbalix::detail
