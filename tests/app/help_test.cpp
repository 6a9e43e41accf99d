// SPDX-License-Identifier: MIT
// Help: the file found at set-up is shown as HTML from its first page; without one, the
// window says so and names every folder searched.
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <fstream>

#include <gmock/gmock.h>

#include "app/help_window.h"
#include "app/translator_app.h"
#include "resources/dialog_100.h"
#include "tests/app/scripted_backend.h"

namespace verbalix::detail {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Points the XDG data folders into a temporary folder, starts the program and presses Help, then
// reads the window's plain text. The help file is looked up during start(), so a test must write
// the file and set XDG_DATA_HOME before that call. The environment belongs to the whole test
// program, hence the saving and restoring around each test.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
            const char* value = std::getenv(name);
            // An unset variable is kept as an empty string and restored as one, which the XDG base
            // directory rules treat like unset.
            saved.emplace_back(name, value == nullptr ? std::string() : value);
        }
        // No installed copy on this machine may be found instead.
        ASSERT_TRUE(QDir(dir.path()).mkpath("no-data"));
        setenv("XDG_DATA_DIRS", dir.filePath("no-data").toUtf8().constData(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    }
    MainDialog* start() {
        AppOptions options;
        options.backend = &backend;
        app = std::make_unique<TranslatorApp>(options);
        // Not an ASSERT, which cannot be used in a function that returns a value.
        EXPECT_EQ(app->start(), 0);
        return app->mainDialog();
    }
    void pressHelp(MainDialog* dialog) {
        QTest::mouseClick(dialog->control(kIdHelp, ControlKind::pushButton), Qt::LeftButton);
    }

    QTemporaryDir dir;
    std::vector<std::pair<std::string, std::string>> saved;
    test::ScriptedBackend backend;
    std::unique_ptr<TranslatorApp> app;
};

TEST_F(HelpTest, ShowsTheFileFoundInTheDataHomeFromItsFirstPage) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("home/verbalix"));
    const std::string file = dir.filePath("home/verbalix/VERBALIX.HLP").toStdString();
    {
        // The inner block closes the stream, so the whole file is on disk before the program
        // starts.
        std::ofstream out(file);
        out << "<html><body><h1>First page</h1>";
        // Enough text to overflow the window. Without a scroll range the maximum would be 0, and
        // the check for the first page would prove nothing.
        for (int i = 0; i < 300; ++i) out << "<p>More help, paragraph " << i << ".</p>";
        out << "</body></html>";
    }
    setenv("XDG_DATA_HOME", dir.filePath("home").toUtf8().constData(), 1);
    MainDialog* dialog = start();
    EXPECT_EQ(dialog->help().found, file);

    pressHelp(dialog);
    HelpWindow* help = dialog->helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_THAT(help->toPlainText().toStdString(), HasSubstr("First page"));
    EXPECT_THAT(help->toPlainText().toStdString(), Not(HasSubstr("<h1>")));  // read as HTML
    // Scrolled away, then Help again: back at the first page, same window.
    help->verticalScrollBar()->setValue(help->verticalScrollBar()->maximum());
    pressHelp(dialog);
    // A second press reuses the window and does not open another.
    EXPECT_EQ(dialog->helpWindow(), help);
    EXPECT_EQ(help->verticalScrollBar()->value(), 0);
}

TEST_F(HelpTest, WithoutAFileTheWindowNamesEveryFolderSearched) {
    // This folder is never created, so nothing can be found in it. Its name looks like a tag and
    // would lose characters if it were inserted into the HTML unescaped.
    setenv("XDG_DATA_HOME", dir.filePath("a<b>").toUtf8().constData(), 1);
    MainDialog* dialog = start();
    EXPECT_TRUE(dialog->help().found.empty());
    // Also keeps the loop below from passing on an empty list.
    ASSERT_GE(dialog->help().searched.size(), 4u);

    pressHelp(dialog);
    ASSERT_NE(dialog->helpWindow(), nullptr);
    const std::string shown = dialog->helpWindow()->toPlainText().toStdString();
    EXPECT_THAT(shown, HasSubstr("VERBALIX.HLP was not found"));
    for (const std::string& folder : dialog->help().searched) {
        EXPECT_THAT(shown, HasSubstr(folder));  // "a<b>" shown as it is, not as markup
    }
    // The missing file is reported in the help window alone, with no message box through the
    // backend.
    EXPECT_THAT(backend.log, ::testing::IsEmpty());
}

}  // namespace
}  // namespace verbalix::detail
