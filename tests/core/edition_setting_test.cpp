// The remembered edition: what a first run, a written choice and whatever else
// stands at the setting's name read as, and that neither reading nor writing
// ever waits or stops.

#include "record/edition_setting.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <string_view>

#include "support/support.h"

namespace mirevo {
namespace {

namespace fs = std::filesystem;
using edition_setting::Choice;
using test::names_in;
using test::read_file;
using test::write_file;

class EditionSetting : public testing::Test {
protected:
    const test::ScratchFolder folder_;
    const test::EnvironmentVariable config_{"XDG_CONFIG_HOME", folder_.path().string()};
};

TEST_F(EditionSetting, TheFileIsInTheSettingsFolderAndAFirstRunIsClassic) {
    EXPECT_EQ(edition_setting::file(), folder_ / "mirevo/settings.ini");
    EXPECT_EQ(edition_setting::read(), Choice{});
    EXPECT_EQ(edition_setting::read().edition, Edition::classic);
}

TEST_F(EditionSetting, AWrittenChoiceReadsBack) {
    const struct {
        Edition edition;
        bool noindex;
        std::string_view line;
    } cases[] = {
        {Edition::classic, false, "edition=classic"},
        {Edition::modern, false, "edition=modern"},
        {Edition::modern, true, "noindex=true"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(edition_setting::write({Edition::modern, true}));  // replaced by the next
        ASSERT_TRUE(edition_setting::write({c.edition, c.noindex}));
        EXPECT_EQ(edition_setting::read(), (Choice{c.edition, c.noindex})) << c.line;
        const std::string text = read_file(edition_setting::file());
        EXPECT_TRUE(text.starts_with("[page]\n")) << text;
        EXPECT_NE(text.find(std::string(c.line) + "\n"), std::string::npos) << text;
        // Only the file itself is left in the folder.
        EXPECT_EQ(names_in(folder_ / "mirevo"), std::set<std::string>{"settings.ini"});
    }
}

// The box belongs to the modern page: with the classic one it is never kept.
TEST_F(EditionSetting, TheClassicPageIsNeverKeptOutOfSearchEngines) {
    ASSERT_TRUE(edition_setting::write({Edition::classic, true}));
    EXPECT_EQ(edition_setting::read(), (Choice{Edition::classic, false}));
    write_file(edition_setting::file(), "[page]\nedition=classic\nnoindex=true\n");
    EXPECT_EQ(edition_setting::read(), (Choice{Edition::classic, false}));
}

// Written by hand or by another program: blanks and other sections are
// allowed for, anything unknown reads as the classic page.
TEST_F(EditionSetting, WhatTheFileSays) {
    const struct {
        std::string_view name;
        std::string bytes;
        Choice expected;
    } cases[] = {
        {"blanks and CR LF",
         "[other]\r\nedition=classic\r\n\r\n[page]\r\n  edition = modern \r\nnoindex = true\r\n",
         {Edition::modern, true}},
        {"an edition to come", "[page]\nedition=future\nnoindex=true\n", {}},
        {"outside its section", "edition=modern\nnoindex=true\n", {}},
        {"noindex not true", "[page]\nedition=modern\nnoindex=yes\n", {Edition::modern, false}},
        {"binary garbage", std::string("\x00\xff\x83[page\n=\n\x1a", 12), {}},
        {"empty", "", {}},
        {"too large to be ours", "[page]\nedition=modern\n" + std::string(8192, '#'), {}},
    };
    fs::create_directories(folder_ / "mirevo");
    for (const auto& c : cases) {
        write_file(edition_setting::file(), c.bytes);
        EXPECT_EQ(edition_setting::read(), c.expected) << c.name;
    }
}

// What cannot be read as a file reads as the classic page, at once: a FIFO no
// one writes to would make a plain read wait for ever.
TEST_F(EditionSetting, WhatCannotBeReadIsClassicAtOnce) {
    const fs::path settings = edition_setting::file();
    for (const std::string_view what :
         {"fifo", "folder", "dangling link", "link loop", "no folder"}) {
        fs::remove_all(folder_ / "mirevo");
        if (what == "no folder") {
            write_file(folder_ / "mirevo", "a file where the folder would be");
        } else {
            fs::create_directories(settings.parent_path());
        }
        if (what == "fifo") {
            ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
        }
        if (what == "folder") fs::create_directory(settings);
        if (what == "dangling link") fs::create_symlink("nowhere.ini", settings);
        if (what == "link loop") fs::create_symlink("settings.ini", settings);

        auto reading = std::async(std::launch::async, [] { return edition_setting::read(); });
        const bool done = reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        if (!done) {
            // Let the waiting read go, so that the test can end and say so.
            ::close(::open(settings.c_str(), O_WRONLY | O_NONBLOCK));
        }
        EXPECT_TRUE(done) << "reading the setting waited: " << what;
        EXPECT_EQ(reading.get(), Choice{}) << what;
    }
}

// Writing replaces whatever stands at the name with a file, or, where it
// cannot, fails and leaves it as it was; neither waits or throws.
TEST_F(EditionSetting, WritingWhereItCannotBeRead) {
    const fs::path settings = edition_setting::file();
    fs::create_directories(settings.parent_path());
    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    EXPECT_TRUE(edition_setting::write({Edition::modern, true}));
    EXPECT_TRUE(fs::is_regular_file(settings));
    EXPECT_EQ(edition_setting::read(), (Choice{Edition::modern, true}));

    fs::remove(settings);
    fs::create_directory(settings);
    write_file(settings / "inside", "kept");
    EXPECT_FALSE(edition_setting::write({Edition::modern, false}));
    EXPECT_EQ(read_file(settings / "inside"), "kept");
    EXPECT_EQ(names_in(settings.parent_path()), std::set<std::string>{"settings.ini"});
}

TEST_F(EditionSetting, WritingWithoutASettingsFolderFailsQuietly) {
    write_file(folder_ / "mirevo", "a file where the folder would be");
    EXPECT_FALSE(edition_setting::write({Edition::modern, true}));
    EXPECT_EQ(read_file(folder_ / "mirevo"), "a file where the folder would be");
}

// A setting written while the disk is full keeps the earlier one.
TEST_F(EditionSetting, AFailedWriteKeepsTheEarlierSetting) {
    ASSERT_TRUE(edition_setting::write({Edition::modern, true}));
    {
        const test::FileSizeLimit disk_full(8);
        EXPECT_FALSE(edition_setting::write({Edition::classic, false}));
    }
    EXPECT_EQ(edition_setting::read(), (Choice{Edition::modern, true}));
    EXPECT_EQ(names_in(folder_ / "mirevo"), std::set<std::string>{"settings.ini"});
}

}  // namespace
}  // namespace mirevo
