// Where files live: the XDG base directory rules, each variable unset, empty,
// relative or absolute, for every place the program reads or writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "places/places.h"
#include "support/support.h"

namespace mirevo {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

// A variable's value for one row; nothing for unset.
using Value = std::optional<std::string>;

// Sets one environment variable for as long as it lives, or leaves it unset when the row's value
// is nothing.
class Variable final {
public:
    Variable(const char* name, const Value& value) {
        if (value) {
            set_.emplace(name, *value);
        } else {
            // For an unset row the helper is still made, with an empty value, and only then is the
            // variable removed, so a helper is held in either case.
            set_.emplace(name, "");
            ::unsetenv(name);
        }
    }

private:
    std::optional<test::EnvironmentVariable> set_;
};

TEST(Places, FollowTheBaseDirectoryRules) {
    // A fixed HOME makes every fallback a known path under /home/someone.
    const test::EnvironmentVariable home("HOME", "/home/someone");
    // Each row gives the five variables and the places expected from them; an empty or relative
    // value must behave as if unset.
    const struct {
        const char* name;
        Value data_home, data_dirs, state_home, config_home, runtime_dir;
        fs::path user_sets;
        Paths data;
        fs::path drafts, config, previews;
    } cases[] = {
        {"all unset",
         {},
         {},
         {},
         {},
         {},
         "/home/someone/.local/share/mirevo/q_mat",
         {"/usr/local/share", "/usr/share"},
         "/home/someone/.local/state/mirevo",
         "/home/someone/.config/mirevo",
         "/tmp"},
        {"all empty",
         "",
         "",
         "",
         "",
         "",
         "/home/someone/.local/share/mirevo/q_mat",
         {"/usr/local/share", "/usr/share"},
         "/home/someone/.local/state/mirevo",
         "/home/someone/.config/mirevo",
         "/tmp"},
        {"all relative",
         "data",
         "a:b",
         "state",
         "config",
         "run",
         "/home/someone/.local/share/mirevo/q_mat",
         {"/usr/local/share", "/usr/share"},
         "/home/someone/.local/state/mirevo",
         "/home/someone/.config/mirevo",
         "/tmp"},
        {"all absolute",
         "/d",
         "/x:relative:/y",
         "/s",
         "/c",
         "/r",
         "/d/mirevo/q_mat",
         {"/x", "/y"},
         "/s/mirevo",
         "/c/mirevo",
         "/r"},
    };
    // The Variables are made anew each pass and destroyed at its end, so one row's settings never
    // leak into the next.
    for (const auto& c : cases) {
        const Variable data_home("XDG_DATA_HOME", c.data_home);
        const Variable data_dirs("XDG_DATA_DIRS", c.data_dirs);
        const Variable state_home("XDG_STATE_HOME", c.state_home);
        const Variable config_home("XDG_CONFIG_HOME", c.config_home);
        const Variable runtime_dir("XDG_RUNTIME_DIR", c.runtime_dir);
        // TMPDIR stays unset, so a runtime folder that is unset, empty or relative falls back to
        // /tmp.
        const Variable temp("TMPDIR", {});
        EXPECT_EQ(places::user_set_folder(), c.user_sets) << c.name;
        // In the absolute row, "/x:relative:/y" keeps only its absolute entries, in order: /x,
        // then /y.
        EXPECT_EQ(places::data_dirs(), c.data) << c.name;
        // Set folders are searched in this order: the relative q_mat, the user's own folder, then
        // mirevo/q_mat under each data folder.
        Paths sets{"q_mat", c.user_sets};
        for (const fs::path& data : c.data) sets.push_back(data / "mirevo/q_mat");
        const fs::path installed = places::installed_data_dir() / "mirevo/q_mat";
        // The installed folder is added last, and only when a data folder has not already produced
        // the same path, so no folder is searched twice.
        if (std::find(sets.begin(), sets.end(), installed) == sets.end()) sets.push_back(installed);
        EXPECT_EQ(places::set_folders(), sets) << c.name;
        EXPECT_EQ(places::draft_folder(), c.drafts) << c.name;
        EXPECT_EQ(places::config_folder(), c.config) << c.name;
        EXPECT_EQ(places::preview_base(), c.previews) << c.name;
    }
}

TEST(Places, PreviewsFallBackToTheTemporaryFolder) {
    // An empty runtime folder counts as unset, so previews go to TMPDIR.
    const test::EnvironmentVariable runtime("XDG_RUNTIME_DIR", "");
    const test::EnvironmentVariable temp("TMPDIR", "/var/tmp/mine");
    EXPECT_EQ(places::preview_base(), "/var/tmp/mine");
}

// The program's own data: beside the program first, then each data folder
// once, the installed one last unless a data folder already named it.
TEST(Places, ProgramDataIsBesideTheProgramThenInTheDataFolders) {
    const test::EnvironmentVariable home("HOME", "/home/someone");
    const test::EnvironmentVariable data_home("XDG_DATA_HOME", "/d");
    // /d is both the data home and the second data folder, so the program must drop the repeat.
    const test::EnvironmentVariable data_dirs("XDG_DATA_DIRS", "/x:/d");
    const Paths folders = places::program_data_folders("/opt/mirevo/bin", "tem_mat");
    // Asserted first, so the indexing below never reads past the end.
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(folders[0], "/opt/mirevo/bin/tem_mat");
    EXPECT_EQ(folders[1], "/d/mirevo/tem_mat");
    EXPECT_EQ(folders[2], "/x/mirevo/tem_mat");
    // The repeated data folder appears exactly once, in the data home's place.
    EXPECT_EQ(std::count(folders.begin(), folders.end(), fs::path("/d/mirevo/tem_mat")), 1);
    EXPECT_EQ(folders.back(), places::installed_data_dir() / "mirevo/tem_mat");
}

// The build names its data folder, and the program finds it from its own
// folder (installed_tree_test checks it in a real installation).
TEST(Places, TheInstalledDataFolderIsKnown) {
    const fs::path installed = places::installed_data_dir();
    EXPECT_TRUE(installed.is_absolute()) << installed;
    // Equal to its normal form means the path has no "." or ".." parts and no doubled separators.
    EXPECT_EQ(installed, installed.lexically_normal());
}

}  // namespace
}  // namespace mirevo
