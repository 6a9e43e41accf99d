// SPDX-License-Identifier: MIT
// The input file dialog: its settings, and which files each file type lists.
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <fstream>

#include <gmock/gmock.h>

#include "app/desktop_backend.h"
#include "app/input_file_dialog.h"
#include "app/portal_file_dialog.h"
#include "job/translation_job.h"
#include "tests/support/temp_dir.h"

namespace verbalix::detail {
namespace {

using ::testing::ElementsAreArray;

// Checks the input file dialog in three steps: the translation of name patterns, Qt's own dialog
// over a temporary folder, and the portal's dialog answered by a separate process. All of them
// take their title and file types from inputFileDialogSettings(). The widget tests reach into the
// dialog's child widgets by object name and poll, because the file model fills and filters in the
// background. The portal tests need the process to be on the bus before they ask, and read what it
// was asked from a file it leaves. Name lists are sorted on both sides, so the order in the view
// does not matter.
std::vector<std::string> sorted(QStringList names) {
    names.sort();
    std::vector<std::string> result;
    for (const QString& n : names) result.push_back(n.toStdString());
    return result;
}

TEST(QtNamePatterns, StarDotStarMeansEveryName) {
    // Qt would take "*.*" literally and miss names without a dot, so it becomes "*". A semicolon
    // separates patterns, each translated on its own, and an empty string gives no pattern at all.
    const struct {
        const char* pattern;
        QStringList patterns;
    } cases[] = {
        {"*.*", {"*"}},
        {"*.txt", {"*.txt"}},
        {"*.doc;*.*", {"*.doc", "*"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(qtNamePatterns(c.pattern), c.patterns) << c.pattern;
}

class InputFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Chosen to tell the filters apart: a name without a dot, extensions in mixed case, and
        // e.x, which only the type for all files lists.
        for (const char* name : {"README", "a.TXT", "b.txt", "c.Doc", "e.x"}) {
            std::ofstream(dir.filePath(name).toStdString()) << "x";
        }
        configureInputFileDialog(dialog, inputFileDialogSettings(), dir.path());
        dialog.show();
        // The views are filled for a dialog on screen, so the tests begin only once it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // The names the dialog lists; the model filters and sorts after a short delay, so this
    // waits (up to a limit) for the expected ones.
    std::vector<std::string> listed(const QStringList& expected) {
        // The object name is the one Qt gives the view in its own dialog. If it is missing, the
        // empty result makes the caller's comparison fail instead of crashing.
        auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
        std::vector<std::string> names;
        if (view == nullptr) return names;
        // Runs on every poll and rebuilds names from scratch. After a timeout the last listing is
        // returned, so the failed match shows what was really there.
        auto read = [&] {
            names.clear();
            QStringList sorted;
            // Counted below the view's root index, which is the folder shown; the model itself
            // covers more of the file system.
            for (int i = 0; i < view->model()->rowCount(view->rootIndex()); ++i) {
                sorted.push_back(view->model()->index(i, 0, view->rootIndex()).data().toString());
            }
            sorted.sort();
            for (const QString& n : sorted) names.push_back(n.toStdString());
            QStringList want = expected;
            want.sort();
            return sorted == want;
        };
        (void)QTest::qWaitFor(read, 5000);
        return names;
    }
    // As the user does it: pick the type in the dialog's own list.
    void chooseType(int index) {
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(index);
        // Changing the index from code does not emit the activated signals, which Qt sends only
        // when a user picks an entry, so both are sent by hand.
        emit combo->activated(index);
        emit combo->textActivated(combo->itemText(index));
    }

    // Declared before the dialog, so that the dialog is gone before the folder is deleted.
    QTemporaryDir dir;
    QFileDialog dialog;
};

TEST_F(InputFileDialogTest, HasTheJobsSettings) {
    EXPECT_EQ(dialog.windowTitle(), "Select Ascii text file to translate");
    EXPECT_EQ(dialog.nameFilters(),
              QStringList({"All Files (*.*)", "DOC Files (*.doc)", "TXT Files (*.txt)"}));
    EXPECT_EQ(dialog.selectedNameFilter(), "All Files (*.*)");
    EXPECT_EQ(dialog.defaultSuffix(), "txt");
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    // Qt's own widgets are needed here: the other tests find the list, tree and type box as
    // children of the dialog.
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.directory().absolutePath(), dir.path());
}

TEST_F(InputFileDialogTest, EachTypeListsItsFilesWhateverTheirCase) {
    const QStringList all = {"README", "a.TXT", "b.txt", "c.Doc", "e.x"};
    EXPECT_THAT(listed(all), ElementsAreArray(sorted(all)));  // a name without a dot too
    // The type is an index into the name filters checked above: 0 for all files, 1 for DOC and 2
    // for TXT.
    const struct {
        int type;
        QStringList names;
    } cases[] = {
        {1, {"c.Doc"}},
        {2, {"a.TXT", "b.txt"}},
        {0, all},  // and again after another type was chosen
    };
    for (const auto& c : cases) {
        chooseType(c.type);
        EXPECT_THAT(listed(c.names), ElementsAreArray(sorted(c.names))) << c.type;
    }
}

// Every cell of the listed files can be read whole: no name, size, type or date is cut.
TEST_F(InputFileDialogTest, ColumnsAreWideEnoughToReadEveryCell) {
    // Written after the dialog is shown, so the columns must also suit a file that appears later.
    // Its long name and its size of 200000 bytes give wider cells than the one-byte files do.
    std::ofstream(dir.filePath("a file with a name of forty characters.txt").toStdString())
        << std::string(200000, 'x');
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->isVisible());
    (void)listed(
        {"README", "a.TXT", "b.txt", "c.Doc", "e.x", "a file with a name of forty characters.txt"});
    QAbstractItemModel* model = tree->model();
    const QFontMetrics text(tree->font());
    const int rows = model->rowCount(tree->rootIndex());
    // The five files from SetUp and the long one. Stopping here keeps the loops below from passing
    // on an empty or half-filled view.
    ASSERT_EQ(rows, 6);
    for (int column = 0; column < 4; ++column) {
        const int room = tree->header()->sectionSize(column);
        // The header's text and the sort arrow.
        EXPECT_GE(room,
                  text.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString()) +
                      tree->iconSize().width())
            << column;
        for (int row = 0; row < rows; ++row) {
            const QModelIndex cell = model->index(row, column, tree->rootIndex());
            // Only the name column has an icon. With an icon 16 pixels wide, 24 are added to the
            // text's width, 8 of them for spacing.
            const int icon = column == 0 ? tree->iconSize().width() + 8 : 0;
            EXPECT_LE(text.horizontalAdvance(cell.data().toString()) + icon, room)
                << cell.data().toString().toStdString() << " in column " << column;
        }
    }
}

TEST(PortalFilters, TheJobsTypesMatchAsInQtsOwnDialog) {
    const std::vector<PortalFilter> filters = portalFilters(inputFileDialogSettings());
    // Must hold before the loop, which uses the same index for the three expected rows.
    ASSERT_EQ(filters.size(), 3u);
    const struct {
        const char* name;
        QStringList patterns;
    } expected[] = {
        {"All Files (*.*)", {"*"}},  // names without a dot too
        {"DOC Files (*.doc)", {"*.[dD][oO][cC]"}},
        {"TXT Files (*.txt)", {"*.[tT][xX][tT]"}},
    };
    for (std::size_t i = 0; i < filters.size(); ++i) {
        EXPECT_EQ(filters[i].name, expected[i].name);
        EXPECT_EQ(filters[i].patterns, expected[i].patterns) << expected[i].name;
    }
    // Letters of either case become a pair, lower case first, so T gives [tT]. Digits, the
    // underscore, the dot and the wildcards stay as they are.
    EXPECT_EQ(caseFreePattern("a1_?.Tx*"), "[aA]1_?.[tT][xX]*");
}

// The portal's own dialog, asked of a stand-in portal on a private session bus
// (tests/app/fake_portal.sh): the job's title and file types go to it, and its answer, a
// file or a cancel, comes back as the dialog's.
class PortalDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fake = qEnvironmentVariable("VERBALIX_FAKE_PORTAL");
        // Skipping in SetUp leaves out the test body, but TearDown still runs.
        if (fake.isEmpty()) GTEST_SKIP() << "no stand-in portal: run by tests/app/fake_portal.sh";
        ASSERT_TRUE(dir.isValid());
        std::ofstream(answer.toStdString()) << "It was late.\r\n";
        owner.show();
    }
    void TearDown() override {
        // After a skipped test the process was never started, and these calls have nothing to act
        // on. Otherwise the wait lets it leave the bus before the next test starts its own.
        portal.kill();
        portal.waitForFinished();
    }
    void startPortal(const QStringList& arguments) {
        portal.start(fake, arguments);
        // The process prints its line only after registering its object and service. Asking
        // earlier could find no portal on the bus.
        ASSERT_TRUE(portal.waitForReadyRead(10000)) << portal.readAllStandardError().toStdString();
        ASSERT_EQ(portal.readAllStandardOutput(), "ready\n");
    }
    QStringList asked() const {
        QFile record(dir.filePath("asked"));
        if (!record.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
        return QString::fromUtf8(record.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QString fake;
    QTemporaryDir dir;
    // Initialised from dir, which therefore has to be declared above it.
    QString answer = dir.filePath("letter.txt");
    QWidget owner;
    QProcess portal;
};

TEST_F(PortalDialog, TheChosenFileComesFromThePortalAskedWithTheJobsTitleAndTypes) {
    // On a bus without a portal, Qt's own dialog is the one.
    EXPECT_EQ(portalFileChooserVersion(), 0u);
    startPortal({dir.filePath("asked"), answer});
    // The same call gave 0 a moment ago, so the version is asked for anew and not remembered from
    // the first call.
    EXPECT_EQ(portalFileChooserVersion(), 4u);

    SystemDesktopBackend backend;
    EXPECT_EQ(backend.chooseFile(&owner, inputFileDialogSettings(), dir.path()), answer);
    EXPECT_EQ(asked().join('\n').toStdString(),
              "title=Select Ascii text file to translate\nparent=\nmodal=true\n"
              "All Files (*.*)=*\nDOC Files (*.doc)=*.[dD][oO][cC]\n"
              "TXT Files (*.txt)=*.[tT][xX][tT]\nfolder=" +
                  dir.path().toStdString());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // no dialog of Qt's own
}

TEST_F(PortalDialog, CancelledInThePortalIsCancelled) {
    startPortal({dir.filePath("asked"), answer, "cancel"});
    EXPECT_EQ(choosePortalFile(&owner, inputFileDialogSettings(), dir.path(), 3), QString());
}

}  // namespace
}  // namespace verbalix::detail
