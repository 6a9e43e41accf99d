// SPDX-License-Identifier: MIT
// Whole jobs started from the dialog's buttons, with the file dialog and the boxes
// answered by a script: the calls in their order, and the file written.
#include <QDir>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QMimeData>
#include <QPaintEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include <gmock/gmock.h>

#include "app/controls/convert_button.h"
#include "app/translator_app.h"
#include "platform/program_start.h"
#include "resources/dialog_100.h"
#include "tests/app/scripted_backend.h"
#include "tests/support/temp_dir.h"

namespace verbalix::detail {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Log comparisons match this line whole, so a change to the dialog's title, filters or trailing
// flags fails every test that expects the file dialog to open.
const std::string kFileCall =
    "file Select Ascii text file to translate | All Files (*.*)=*.* DOC Files (*.doc)=*.doc "
    "TXT Files (*.txt)=*.txt | txt must-exist";

// Writes "paint" into the backend's log whenever the whole dialog is painted (a button
// that is pressed repaints only its own part).
class PaintLog : public QObject {
public:
    // The log is held by reference, so "paint" entries fall among the backend's own entries in the
    // order in which things happened.
    explicit PaintLog(std::vector<std::string>& log) : log_(log) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The event type is tested first because the cast to QPaintEvent is unchecked. The cast to
        // QWidget relies on the filter being installed on widgets only.
        if (event->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(event)->rect() == static_cast<QWidget*>(watched)->rect()) {
            log_.push_back("paint");
        }
        // Returning false passes the event on, so the dialog still paints itself.
        return false;
    }

private:
    std::vector<std::string>& log_;
};

// What became of a drag that a file manager drags over a widget and drops there.
struct Dragged {
    bool entered = false;  // the widget took the drag in
    bool lit = false;      // and showed it would take the drop
    // Stays IgnoreAction when the drag is refused at entry or the drop is not accepted.
    Qt::DropAction action = Qt::IgnoreAction;
};

// Plays a drag as enter, move and drop events sent straight to the widget. sendEvent returns after
// the handler has run, so each accept flag can be read on the next line. The caller keeps
// ownership of the data.
Dragged dragAndDrop(QWidget* target, const QMimeData& data,
                    Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction,
                    Qt::KeyboardModifiers keys = Qt::NoModifier) {
    Dragged result;
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &enter);
    result.entered = enter.isAccepted();
    // A widget that refuses the enter event gets neither move nor drop, so lit and action keep
    // their defaults.
    if (!result.entered) return result;
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &move);
    // Must be read between the move and the drop, since the button is expected to be dark again
    // afterwards. For a target that is no ConvertButton, lit stays false.
    if (auto* button = dynamic_cast<ConvertButton*>(target)) result.lit = button->litForDrop();
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &drop);
    // An event carries a proposed drop action even when nobody accepted it, so the accept flag
    // decides whether that action counts.
    result.action = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    QCoreApplication::processEvents();  // the jobs run once the drop has ended
    return result;
}

// The caller owns the returned object; the tests wrap it in a unique_ptr. The order of the list is
// the order in which the dropped files are translated.
QMimeData* urls(const QList<QUrl>& list) {
    auto* data = new QMimeData;
    data->setUrls(list);
    return data;
}

// Runs a TranslatorApp in a fresh temporary directory for each test. A test queues the chosen
// files and box answers in the backend, clicks or drops, then compares the backend's log and the
// files on disk.
class JobTest : public ::testing::Test {
protected:
    void SetUp() override { startApp({}); }
    // May be called again within a test: the new app replaces the one from SetUp and starts a new
    // run, while the directory, the backend's log and its queued answers carry over.
    void startApp(const QStringList& files) {
        ASSERT_TRUE(dir.isValid());
        AppOptions options;
        options.backend = &backend;
        options.files = files;
        app = std::make_unique<TranslatorApp>(options);
        ASSERT_EQ(app->start(), 0);
        dialog = app->mainDialog();
        // Set again at each start, because a restart brings a new dialog and the boxes must belong
        // to that one.
        backend.expectedOwner = dialog;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QCoreApplication::processEvents();
        // Installed only after the window is exposed and pending events are handled; otherwise the
        // paints of the opening window would stand in the log before the job's own entries.
        dialog->installEventFilter(&paints);
    }
    std::string path(const char* name) { return dir.filePath(name).toStdString(); }
    // Binary mode keeps "\r\n" as given. The temporary stream closes at the end of the statement,
    // so the bytes are written before a job reads them. A folder in the name must already exist.
    void writeFile(const char* name, const std::string& bytes) {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    QWidget* button(int id) { return dialog->control(id, ControlKind::pushButton); }
    void click(int id) { QTest::mouseClick(button(id), Qt::LeftButton); }
    // Gives a file URL without a host, which is what the drop tests count as a file on this
    // computer.
    QUrl url(const char* name) { return QUrl::fromLocalFile(dir.filePath(name)); }
    // The 4 is the box style with Yes and No buttons, so a job that reaches this box takes one
    // entry from the queued answers.
    std::string doneBox(const std::string& out) {
        return "box Done! 4  Translation is in the file " + out +
               "\rDo you wish to to view the translation?";
    }

    QTemporaryDir dir;
    // Declared before the app so that it is destroyed after it: the app holds a plain pointer to
    // the backend.
    test::ScriptedBackend backend;
    // Needs the backend declared above it, because it binds a reference to that log when it is
    // constructed.
    PaintLog paints{backend.log};
    std::unique_ptr<TranslatorApp> app;
    // Not owned here; it is valid only as long as the current app and is replaced at each start.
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
    // The paint entry stands between the file dialog and the completion box: the dialog is redrawn
    // once the file is chosen and before the result is announced.
    EXPECT_THAT(backend.log, ElementsAreArray({kFileCall, std::string("paint"),
                                               "box Done! 4  Translation is in the file " + out +
                                                   "\rDo you wish to to view the translation?"}));
    EXPECT_EQ(test::readFile(out), kOldOutputOfI);
    EXPECT_FALSE(backend.wrongOwner);
    // The hourglass must be gone before the box asks its question, and the next check wants no
    // override cursor left after the job.
    EXPECT_FALSE(backend.cursorBusyDuringPrompt);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Here a backslash is an ordinary character in a file name, and only the slash separates
// directories. For "a\b.txt" the output is therefore OLDSTYLE.TMP beside the input; cutting at the
// backslash would give "a\OLDSTYLE.TMP", which the last check rules out.
TEST_F(JobTest, ABackslashInTheInputNameIsNoDirectory) {
    writeFile("a\\b.txt", "I\r\n");
    backend.files.push_back(QString::fromStdString(path("a\\b.txt")));
    backend.answers.push_back(MessageBoxAnswer::no);
    click(kIdOldFashioned);

    const std::string out = path("OLDSTYLE.TMP");
    EXPECT_EQ(backend.log.back(), "box Done! 4  Translation is in the file " + out +
                                      "\rDo you wish to to view the translation?");
    EXPECT_EQ(test::readFile(out), kOldOutputOfI);
    EXPECT_FALSE(QFile::exists(dir.filePath("a\\OLDSTYLE.TMP")));
}

TEST_F(JobTest, SecondJobOpensWhereTheFirstFileWasAndYesStartsTheViewer) {
    writeFile("a.txt", "I\r\n");
    writeFile("b.txt", "I");
    // Both lists are used up in order: the first click takes a.txt and the answer no, the second
    // takes b.txt and yes.
    backend.files = {QString::fromStdString(path("a.txt")), QString::fromStdString(path("b.txt"))};
    backend.answers = {MessageBoxAnswer::no, MessageBoxAnswer::yes};
    backend.starts = {StartResult::started};
    click(kIdOldFashioned);
    // Drops the first job's entries so that the comparison below covers the second job alone.
    backend.log.clear();
    click(kIdOldFashioned);

    // The second draw of the run: state 134775814, high half 2056, 2056 * 100 / 65536 = 3.
    const std::string out = path("OLDSTYLE.TMP");
    // Answering yes brings a second repaint after the box has closed, and only then is the viewer
    // started with the output's path.
    EXPECT_THAT(backend.log,
                ElementsAreArray({kFileCall, std::string("paint"),
                                  "box Done! 4  Translation is in the file " + out +
                                      "\rDo you wish to to view the translation?",
                                  std::string("paint"), "start WINWORD.EXE " + out + " 3"}));
    // The draw of 3 is below 50, so the blessing follows again, and the missing line end in b.txt
    // makes no difference. Both inputs share a directory, so this is the second job's output under
    // the first one's name.
    EXPECT_EQ(test::readFile(out), kOldOutputOfI);
    ASSERT_EQ(backend.directories.size(), 2u);
    // Entry 0 belongs to the first opening of the file dialog; entry 1 shows that the second one
    // began in the directory of a.txt.
    EXPECT_EQ(backend.directories[1], dir.path());
}

TEST_F(JobTest, ModernJobSendsNoRepaintAndWritesTheDisclaimerFirst) {
    writeFile("in.txt", "");
    backend.files.push_back(QString::fromStdString(path("in.txt")));
    backend.answers.push_back(MessageBoxAnswer::no);
    click(kIdModern);

    const std::string out = path("MODERN.TMP");
    // No "paint" entry is expected here, unlike in the old style.
    EXPECT_THAT(backend.log,
                ElementsAreArray({kFileCall, "box Done! 4  Translation is in the file " + out +
                                                 "\rDo you wish to to view the translation?"}));
    const std::string opening =
        "\r\n        Please be aware that the following may, or may not, be\r\n"
        "        offensive to some readers.\r\n\r\n";
    // The input is empty, yet the disclaimer is still written. Only the start of the file is
    // compared, so the test says nothing about what follows it.
    EXPECT_EQ(test::readFile(out).substr(0, opening.size()), opening);
    EXPECT_FALSE(backend.wrongOwner);
}

// The rows run one after another in the same app, so each also shows that the failure or cancel
// before it left the buttons working. A null QString plays the cancelled file dialog.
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
        // No row may leave a file behind, neither an output nor a partial one.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
}

// The job brackets its translator with these two calls; between them the whole program
// shows the hourglass, and afterwards the cursor it had before.
TEST_F(JobTest, WaitCursorIsTheHourglassUntilRestored) {
    QtDesktop& desktop = dialog->desktop();
    desktop.setWaitCursor();
    // overrideCursor() is null when no override is set, so this must hold before the shape is read
    // through the pointer.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    desktop.restoreCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(JobTest, AFileDroppedOnAConvertButtonIsTranslatedInItsStyle) {
    writeFile("in.txt", "I\r\n");
    const struct {
        int id;
        const char* output;
        std::vector<std::string> paints;  // the old style repaints before translating
    } cases[] = {
        {kIdOldFashioned, "OLDSTYLE.TMP", {"paint"}},
        {kIdModern, "MODERN.TMP", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        // Both rows share one app and one log, so the log is cleared for each row.
        backend.log.clear();
        backend.answers = {MessageBoxAnswer::no};
        const std::unique_ptr<QMimeData> data(urls({url("in.txt")}));
        const Dragged dragged = dragAndDrop(button(c.id), *data);
        EXPECT_TRUE(dragged.lit);
        EXPECT_EQ(dragged.action, Qt::CopyAction);
        EXPECT_FALSE(static_cast<ConvertButton*>(button(c.id))->litForDrop());  // after the drop

        std::vector<std::string> log = c.paints;  // no file dialog
        log.push_back(doneBox(path(c.output)));
        EXPECT_THAT(backend.log, ElementsAreArray(log));
        EXPECT_TRUE(QFile::exists(dir.filePath(c.output)));
    }
    // This relies on the old style being the first row: its draw is then the first of the run,
    // which gives the blessing.
    EXPECT_EQ(test::readFile(path("OLDSTYLE.TMP")), kOldOutputOfI);
    EXPECT_FALSE(backend.wrongOwner);
}

// Several files dropped at once are the jobs that choosing them one after another in the
// file dialog would have run: the same boxes, the same bytes, the run carried over.
TEST_F(JobTest, SeveralDroppedFilesAreConsecutiveJobsAsIfChosenOneByOne) {
    // Separate folders keep both outputs; in one folder the second OLDSTYLE.TMP would replace the
    // first.
    ASSERT_TRUE(QDir(dir.path()).mkpath("one") && QDir(dir.path()).mkpath("two"));
    const std::string text = "It was late. You have been there. It is said that he was right.\r\n";
    writeFile("one/a.txt", text);
    writeFile("two/b.txt", text);
    const QStringList files = {dir.filePath("one/a.txt"), dir.filePath("two/b.txt")};

    backend.answers = {MessageBoxAnswer::no, MessageBoxAnswer::no};
    const std::unique_ptr<QMimeData> data(urls({url("one/a.txt"), url("two/b.txt")}));
    EXPECT_EQ(dragAndDrop(button(kIdOldFashioned), *data).action, Qt::CopyAction);
    const std::vector<std::string> dropLog = backend.log;
    // Both outputs are read now, because the second round below writes to the same paths.
    const std::string first = test::readFile(path("one/OLDSTYLE.TMP"));
    const std::string second = test::readFile(path("two/OLDSTYLE.TMP"));

    // A new app starts the random state afresh. Without it the chosen files would be the third and
    // fourth jobs of the run and could not be compared with the dropped ones.
    startApp({});
    backend.log.clear();
    backend.files = {files[0], files[1]};
    backend.answers = {MessageBoxAnswer::no, MessageBoxAnswer::no};
    click(kIdOldFashioned);
    click(kIdOldFashioned);
    std::vector<std::string> chosenLog;
    for (const std::string& line : backend.log) {
        // Only the file dialog's own lines may differ between choosing and dropping, so they are
        // left out before comparing.
        if (line != kFileCall) chosenLog.push_back(line);
    }
    EXPECT_THAT(dropLog, ElementsAreArray(chosenLog));
    // Spelled out as well, since two equal logs could both be empty.
    EXPECT_THAT(dropLog,
                ElementsAreArray({std::string("paint"), doneBox(path("one/OLDSTYLE.TMP")),
                                  std::string("paint"), doneBox(path("two/OLDSTYLE.TMP"))}));
    EXPECT_EQ(test::readFile(path("one/OLDSTYLE.TMP")), first);
    EXPECT_EQ(test::readFile(path("two/OLDSTYLE.TMP")), second);
    EXPECT_NE(first, second);  // the second job went on with the run's random state
}

TEST_F(JobTest, ADropOfAnythingButLocalFilesIsRefusedWithItsReason) {
    writeFile("in.txt", "I\r\n");
    auto text = [] {
        auto* data = new QMimeData;
        data->setText("It was late.");
        return data;
    };
    const struct {
        const char* name;
        QMimeData* data;
        std::string message;
    } cases[] = {
        {"web address", urls({QUrl("https://example.org/in.txt")}),
         "Only files on this computer can be translated. This is not one: "
         "https://example.org/in.txt"},
        {"file on another host", urls({QUrl("file://server/share/in.txt")}),
         "Only files on this computer can be translated. This is not one: "
         "file://server/share/in.txt"},
        {"text", text(),
         "Dropped text cannot be translated. Drop a text file from the file manager instead."},
        {"folder", urls({QUrl::fromLocalFile(dir.path())}),
         "A folder cannot be translated: " + dir.path().toStdString()},
        {"a file and a web address", urls({url("in.txt"), QUrl("ftp://example.org/b.txt")}),
         "Only files on this computer can be translated. This is not one: "
         "ftp://example.org/b.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes ownership of the raw pointer in the table, so each row's data is freed at the end
        // of its turn.
        const std::unique_ptr<QMimeData> data(c.data);
        backend.log.clear();
        const Dragged dragged = dragAndDrop(button(kIdModern), *data);
        EXPECT_TRUE(dragged.entered);  // let in, so that its drop can be answered
        EXPECT_FALSE(dragged.lit);
        EXPECT_THAT(backend.log, ElementsAreArray({"box Hello! 48 " + c.message}));
        // This matters most for the mixed row: in.txt could be translated, but one address beside
        // it refuses the whole drop.
        EXPECT_FALSE(QFile::exists(dir.filePath("MODERN.TMP")));
    }
}

// A moved file is deleted by its file manager: a drop is a copy, even when Shift asks for
// a move, and a source that can only move is not taken.
TEST_F(JobTest, ADropIsACopyOrNothing) {
    writeFile("in.txt", "I\r\n");
    const std::unique_ptr<QMimeData> data(urls({url("in.txt")}));
    backend.answers = {MessageBoxAnswer::no};
    EXPECT_EQ(dragAndDrop(button(kIdOldFashioned), *data, Qt::CopyAction | Qt::MoveAction,
                          Qt::ShiftModifier)
                  .action,
              Qt::CopyAction);
    EXPECT_THAT(backend.log,
                ElementsAreArray({std::string("paint"), doneBox(path("OLDSTYLE.TMP"))}));

    backend.log.clear();
    // With only a move on offer the button refuses at entry, so no drop event follows and no box
    // appears.
    const Dragged moveOnly = dragAndDrop(button(kIdOldFashioned), *data, Qt::MoveAction);
    EXPECT_FALSE(moveOnly.entered);
    // An image is neither text nor a list of addresses. It is refused silently at entry, whereas
    // text is let in so that a box can explain the refusal.
    QMimeData nothingToTranslate;
    nothingToTranslate.setImageData(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_FALSE(dragAndDrop(button(kIdOldFashioned), nothingToTranslate).entered);
    EXPECT_THAT(backend.log, IsEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath("in.txt")));
}

TEST_F(JobTest, FilesGivenAtStartWaitInTheTitleAndTheFirstClickTranslatesThem) {
    writeFile("a.txt", "I\r\n");
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
    writeFile("sub/b.txt", "I\r\n");
    // Replaces the app that SetUp started without files. The title then lists bare file names,
    // although b.txt lies in a subfolder.
    startApp({dir.filePath("a.txt"), dir.filePath("sub/b.txt")});
    EXPECT_EQ(dialog->windowTitle(), "Verbalix Translator (waiting: a.txt, b.txt)");

    backend.answers = {MessageBoxAnswer::no, MessageBoxAnswer::no};
    click(kIdModern);
    // One click runs both waiting jobs without a file dialog, and each output lands beside its own
    // input.
    EXPECT_THAT(backend.log,
                ElementsAreArray({doneBox(path("MODERN.TMP")), doneBox(path("sub/MODERN.TMP"))}));
    EXPECT_EQ(dialog->windowTitle(), "Verbalix Translator");

    // Then the next click asks again, where the last file was.
    backend.log.clear();
    click(kIdModern);
    EXPECT_THAT(backend.log, ElementsAreArray({kFileCall}));
    // The last waiting file was sub/b.txt, so the dialog opens in sub.
    EXPECT_EQ(backend.directories.back(), dir.filePath("sub"));
}

TEST_F(JobTest, EscapeForgetsTheWaitingFilesAndOnlyThen) {
    // These paths need not exist, because the files are forgotten before a job opens them. Three
    // names are shown and the rest counted: 5 - 3 = 2 more.
    startApp({"/a/1.txt", "/a/2.txt", "/a/3.txt", "/a/4.txt", "/a/5.txt"});
    EXPECT_EQ(dialog->windowTitle(),
              "Verbalix Translator (waiting: 1.txt, 2.txt, 3.txt and 2 more)");
    QTest::keyClick(dialog, Qt::Key_Escape);
    // While files are waiting, Escape clears them and leaves the dialog open.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Verbalix Translator");
    EXPECT_THAT(dialog->waitingFiles(), IsEmpty());
    // With nothing waiting, the click opens the file dialog again instead of translating.
    click(kIdOldFashioned);
    EXPECT_THAT(backend.log, ElementsAreArray({kFileCall}));
}

}  // namespace
}  // namespace verbalix::detail
