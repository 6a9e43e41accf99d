// SPDX-License-Identifier: MIT
#include "platform/help_file_search.h"

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/self_path.h"
#include "support/temp_dir.h"

namespace verbalix::detail {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// An installation tree: ROOT/prefix/bin/verbalix, ROOT/prefix/share/verbalix/, and
// ROOT/home, ROOT/data1, ROOT/data2 for the XDG folders.
struct HelpSearch : ::testing::Test {
    HelpSearch() {
        exe = (root / "prefix" / "bin" / "verbalix").string();
        // In order: the home folder, an empty data home, and the data folders separated by colons.
        // The relative entry must be skipped, and the slash after data2 must not appear doubled in
        // the result.
        env = {(root / "home").string(), "",
               (root / "data1").string() + ":relative/dir:" + (root / "data2").string() + "/"};
    }

    void putHelpFile(const fs::path& where) {
        fs::create_directories(where);
        // The stream is a temporary, so the file is written and closed when this statement ends,
        // before a search looks for it.
        std::ofstream(where / "VERBALIX.HLP") << "<html></html>";
    }
    std::string in(const char* relative) const { return (root / relative).string() + "/"; }

    test::TempDir temp{"help"};
    fs::path root = temp.path();
    std::string exe;
    HelpSearchEnvironment env;
};

TEST_F(HelpSearch, LooksInTheDocumentedFoldersInOrder) {
    const HelpFileSearch none = findHelpFile(exe, env);
    EXPECT_TRUE(none.found.empty());
    EXPECT_THAT(none.searched, ElementsAre(in("prefix/bin"), in("prefix/share/verbalix"),
                                           in("home/.local/share/verbalix"), in("data1/verbalix"),
                                           in("data2/verbalix")));

    struct Case {
        const char* folder;
        std::size_t searched;  // how many folders were looked in
    };
    // From the last folder to the first: the files stay in place, so a search in the wrong order
    // would return one added earlier. The count is the folder's place in the order, since the
    // search ends at the first hit: data1 comes fourth, so 4.
    const Case cases[] = {{"data2/verbalix", 5},
                          {"data1/verbalix", 4},
                          {"home/.local/share/verbalix", 3},
                          {"prefix/share/verbalix", 2},
                          {"prefix/bin", 1}};
    // Each added file is found before all that were added earlier.
    for (const Case& c : cases) {
        putHelpFile(root / c.folder);
        const HelpFileSearch search = findHelpFile(exe, env);
        EXPECT_EQ(search.found, in(c.folder) + "VERBALIX.HLP");
        EXPECT_EQ(search.searched.size(), c.searched) << c.folder;
    }
}

TEST_F(HelpSearch, DataHomeReplacesItsDefaultAndEmptyDataDirsTakeTheirs) {
    // The verbalix folder is expected directly below this one, without the .local/share of the
    // default.
    env.dataHome = (root / "xdg").string();
    env.dataDirs = "";
    const HelpFileSearch search = findHelpFile(exe, env);
    EXPECT_THAT(search.searched,
                ElementsAre(in("prefix/bin"), in("prefix/share/verbalix"), in("xdg/verbalix"),
                            "/usr/local/share/verbalix/", "/usr/share/verbalix/"));
}

TEST_F(HelpSearch, AFolderNamedLikeTheFileDoesNotCount) {
    // This is the first place looked in, so the search must pass over the folder and go on as far
    // as data1.
    fs::create_directories(root / "prefix" / "bin" / "VERBALIX.HLP");
    putHelpFile(root / "data1" / "verbalix");
    EXPECT_EQ(findHelpFile(exe, env).found, in("data1/verbalix") + "VERBALIX.HLP");
}

TEST(OwnExecutablePath, NamesThisProgramInFull) {
    const std::string path = ownExecutablePath();
    // Calling front() on an empty string is undefined, so the test must stop here.
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    // The name of the test program itself: renaming that program means changing it here too.
    EXPECT_EQ(fs::path(path).filename(), "platform_tests");
    EXPECT_TRUE(fs::is_regular_file(path));
}

}  // namespace
}  // namespace verbalix::detail
