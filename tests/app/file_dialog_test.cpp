// SPDX-License-Identifier: MIT
// The input file dialog: its settings, and which files each file type lists.
#include <QComboBox>
#include <QFileDialog>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

#include <gmock/gmock.h>

#include "app/input_file_dialog.h"
#include "job/translation_job.h"

namespace verbalix {
namespace {

using ::testing::ElementsAreArray;

std::vector<std::string> sorted(QStringList names) {
    names.sort();
    std::vector<std::string> result;
    for (const QString& n : names) result.push_back(n.toStdString());
    return result;
}

TEST(QtNamePatterns, StarDotStarMeansEveryName) {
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
        for (const char* name : {"README", "a.TXT", "b.txt", "c.Doc", "e.x"}) {
            std::ofstream(dir.filePath(name).toStdString()) << "x";
        }
        configureInputFileDialog(dialog, inputFileDialogSettings(), dir.path());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // The names the dialog lists; the model filters and sorts after a short delay, so this
    // waits (up to a limit) for the expected ones.
    std::vector<std::string> listed(const QStringList& expected) {
        auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
        std::vector<std::string> names;
        if (view == nullptr) return names;
        auto read = [&] {
            names.clear();
            QStringList sorted;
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
        emit combo->activated(index);
        emit combo->textActivated(combo->itemText(index));
    }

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
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.directory().absolutePath(), dir.path());
}

TEST_F(InputFileDialogTest, EachTypeListsItsFilesWhateverTheirCase) {
    const QStringList all = {"README", "a.TXT", "b.txt", "c.Doc", "e.x"};
    EXPECT_THAT(listed(all), ElementsAreArray(sorted(all)));  // a name without a dot too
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

}  // namespace
}  // namespace verbalix
