// SPDX-License-Identifier: MIT
// The input file dialog: its settings, and which files each file type lists.
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <fstream>

#include <gmock/gmock.h>

#include "app/file_dialog_choice.h"
#include "app/input_file_dialog.h"
#include "job/translation_job.h"
#include "tests/support/temp_dir.h"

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

// Every cell of the listed files can be read whole: no name, size, type or date is cut.
TEST_F(InputFileDialogTest, ColumnsAreWideEnoughToReadEveryCell) {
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
            const int icon = column == 0 ? tree->iconSize().width() + 8 : 0;
            EXPECT_LE(text.horizontalAdvance(cell.data().toString()) + icon, room)
                << cell.data().toString().toStdString() << " in column " << column;
        }
    }
}

TEST(FileDialogChoice, ThePortalWhereItAnswersQtsOwnDialogOtherwise) {
    using Kind = FileDialogKind;
    const struct {
        const char* name;
        DialogEnvironment environment;
        Kind kind;
        const char* theme;  // what Qt is started with
    } cases[] = {
        {"portal for this desktop", {"", false, true, true, true}, Kind::portal, kPortalTheme},
        {"no portal theme plugin", {"", false, true, true, false}, Kind::qtOwn, ""},
        {"no file chooser for this desktop", {"", false, true, false, true}, Kind::qtOwn, ""},
        {"no session bus", {"", false, false, true, true}, Kind::qtOwn, ""},
        {"sandboxed", {"", true, true, false, true}, Kind::portal, kPortalTheme},
        {"portal theme chosen by the user",
         {"xdgdesktopportal", false, true, true, false},
         Kind::portal,
         ""},
        {"portal theme chosen, no portal",
         {"xdgdesktopportal;gtk3", false, true, false, true},
         Kind::qtOwn,
         ""},
        {"another theme chosen by the user", {"gtk3", false, true, true, true}, Kind::qtOwn, ""},
    };
    for (const auto& c : cases) {
        const FileDialogChoice choice = chooseFileDialog(c.environment);
        EXPECT_EQ(choice.kind, c.kind) << c.name;
        EXPECT_EQ(choice.platformTheme, c.theme) << c.name;
    }
}

// A fake installation of the portal in data folders, as the portal package lays it out.
TEST(FileDialogChoice, FindsAnInstalledFileChooserForTheDesktop) {
    const std::string service = "dbus-1/services/org.freedesktop.portal.Desktop.service";
    const std::string gtk =
        "[portal]\nDBusName=org.freedesktop.impl.portal.desktop.gtk\n"
        "Interfaces=org.freedesktop.impl.portal.FileChooser;org.freedesktop.impl.portal.Print;\n"
        "UseIn=gnome;xfce\n";
    const std::string noChooser =
        "[portal]\nInterfaces=org.freedesktop.impl.portal.Screenshot;\nUseIn=gnome\n";
    const std::string anywhere = "[portal]\nInterfaces=org.freedesktop.impl.portal.FileChooser\n";
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // path, content
        const char* desktops;
        bool installed;
    } cases[] = {
        {"gtk backend on GNOME",
         {{service, ""}, {"xdg-desktop-portal/gtk.portal", gtk}},
         "ubuntu:GNOME",
         true},
        {"gtk backend on KDE",
         {{service, ""}, {"xdg-desktop-portal/gtk.portal", gtk}},
         "KDE",
         false},
        {"desktop's own configuration",
         {{service, ""},
          {"xdg-desktop-portal/gtk.portal", gtk},
          {"xdg-desktop-portal/kde-portals.conf", ""}},
         "KDE",
         true},
        {"backend without UseIn",
         {{service, ""}, {"xdg-desktop-portal/x.portal", anywhere}},
         "",
         true},
        {"backend without a file chooser",
         {{service, ""}, {"xdg-desktop-portal/shot.portal", noChooser}},
         "GNOME",
         false},
        {"no portal service", {{"xdg-desktop-portal/gtk.portal", gtk}}, "GNOME", false},
        {"nothing", {}, "GNOME", false},
    };
    for (const auto& c : cases) {
        test::TempDir first("portal");
        test::TempDir second("portal");
        // The service in one data folder and the backends in the next, as often installed.
        for (const auto& [path, content] : c.files) {
            const auto& root = path.starts_with("dbus-1") ? first.path() : second.path();
            std::filesystem::create_directories((root / path).parent_path());
            std::ofstream(root / path) << content;
        }
        EXPECT_EQ(
            portalFileChooserInstalled({first.path().string(), second.path().string()}, c.desktops),
            c.installed)
            << c.name;
    }
}

TEST(FileDialogChoice, ThePortalKindLetsThePlatformThemeShowItsDialog) {
    QFileDialog dialog;
    configureInputFileDialog(dialog, inputFileDialogSettings(), QDir::tempPath(),
                             FileDialogKind::portal);
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.windowTitle(), "Select Ascii text file to translate");
    EXPECT_EQ(dialog.nameFilters(),
              QStringList({"All Files (*.*)", "DOC Files (*.doc)", "TXT Files (*.txt)"}));
    EXPECT_EQ(dialog.directory().absolutePath(), QDir::tempPath());
}

}  // namespace
}  // namespace verbalix
