// Writing the page file: names, replacing an earlier page, and failures that
// leave the folder as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <set>
#include <string>

#include "writer/page_writer.h"
#include "writer_fixture.h"

namespace mirevo {
namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh, empty current folder.
class WritePage : public testing::Test {
protected:
    std::set<std::string> entries() const { return test::names_in(folder_.path()); }
    void put(const std::string& name, const std::string& bytes) const {
        test::write_file(folder_ / name, bytes);
    }
    std::string page() const { return writer::render_page(record_); }

    const test::ScratchFolder folder_{true};
    const WizardRecord record_ = test::with_design(test::fixture_record(), 4);
};

TEST_F(WritePage, WritesNameDotHtmlInTheCurrentFolder) {
    const writer::WriteOutcome outcome = writer::write_page(record_, "自己紹介");
    EXPECT_EQ(outcome.status, writer::WriteStatus::written);
    EXPECT_EQ(outcome.path, folder_.path() / "自己紹介.html");
    EXPECT_EQ(test::read_file(outcome.path), page());
    EXPECT_EQ(entries(), std::set<std::string>{"自己紹介.html"});
}

TEST_F(WritePage, AnEmptyNameWritesDotHtml) {
    EXPECT_EQ(writer::write_page(record_, "").status, writer::WriteStatus::written);
    EXPECT_EQ(entries(), std::set<std::string>{".html"});
}

TEST_F(WritePage, NewPagesGetTheUsualPermissionsAndReplacedOnesKeepTheirs) {
    const mode_t mask = ::umask(027);
    ASSERT_EQ(writer::write_page(record_, "new").status, writer::WriteStatus::written);
    put("old.html", "earlier page");
    ::chmod((folder_ / "old.html").c_str(), 0604);
    ASSERT_EQ(writer::write_page(record_, "old").status, writer::WriteStatus::written);
    ::umask(mask);

    struct stat info {};
    ASSERT_EQ(::stat((folder_ / "new.html").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ASSERT_EQ(::stat((folder_ / "old.html").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0604u);
    EXPECT_EQ(test::read_file(folder_ / "old.html"), page());
    EXPECT_EQ(entries(), (std::set<std::string>{"new.html", "old.html"}));
}

// A link stays a link; the page goes where it points, as writing through it would.
TEST_F(WritePage, ALinkedPageIsWrittenWhereTheLinkPoints) {
    put("real.html", "earlier page");
    fs::create_symlink("real.html", folder_ / "link.html");
    ASSERT_EQ(writer::write_page(record_, "link").status, writer::WriteStatus::written);
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.html"));
    EXPECT_EQ(test::read_file(folder_ / "real.html"), page());
    EXPECT_EQ(entries(), (std::set<std::string>{"link.html", "real.html"}));
}

// A name as long as a file name may be leaves no room for the usual temporary name.
TEST_F(WritePage, TheLongestNameIsWrittenAndALongerOneRefused) {
    const std::string longest(NAME_MAX - 5, 'a');
    EXPECT_EQ(writer::write_page(record_, longest).status, writer::WriteStatus::written);
    EXPECT_EQ(entries(), std::set<std::string>{longest + ".html"});
    const writer::WriteOutcome too_long = writer::write_page(record_, longest + "a");
    EXPECT_EQ(too_long.status, writer::WriteStatus::cannot_create);
    EXPECT_FALSE(too_long.reason.empty());
    EXPECT_EQ(entries().size(), 1u);
}

// Targets that cannot be created, each leaving the folder exactly as it was.
TEST_F(WritePage, TargetsThatCannotBeCreatedLeaveEverythingAsItWas) {
    put("file", "a plain file");
    fs::create_directory(folder_ / "folder.html");
    put("folder.html/inside", "kept");
    const std::set<std::string> before = entries();
    for (const std::string name : {"missing/page", "file/page", "folder"}) {
        const writer::WriteOutcome outcome = writer::write_page(record_, name);
        EXPECT_EQ(outcome.status, writer::WriteStatus::cannot_create) << name;
        EXPECT_FALSE(outcome.reason.empty()) << name;
        EXPECT_EQ(entries(), before) << name;
    }
    EXPECT_EQ(test::read_file(folder_ / "file"), "a plain file");
    EXPECT_EQ(test::read_file(folder_ / "folder.html/inside"), "kept");
}

// Permissions do not hold back the superuser, who may replace any file.
TEST_F(WritePage, AReadOnlyPageOrFolderIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to the superuser";
    put("kept.html", "earlier page");
    ::chmod((folder_ / "kept.html").c_str(), 0444);
    EXPECT_EQ(writer::write_page(record_, "kept").status, writer::WriteStatus::cannot_create);
    EXPECT_EQ(test::read_file(folder_ / "kept.html"), "earlier page");

    fs::create_directory(folder_ / "locked");
    ::chmod((folder_ / "locked").c_str(), 0555);
    EXPECT_EQ(writer::write_page(record_, "locked/page").status,
              writer::WriteStatus::cannot_create);
    EXPECT_TRUE(fs::is_empty(folder_ / "locked"));
}

// A file-size limit makes writing fail part way, as a full disk would.
TEST_F(WritePage, AFailedWriteKeepsTheEarlierPageAndLeavesNoTemporaryFile) {
    put("page.html", "earlier page");
    const writer::WriteOutcome outcome = [&] {
        const test::FileSizeLimit limit(1024);
        return writer::write_page(record_, "page");
    }();

    EXPECT_EQ(outcome.status, writer::WriteStatus::write_failed);
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_EQ(test::read_file(folder_ / "page.html"), "earlier page");
    EXPECT_EQ(entries(), std::set<std::string>{"page.html"});
}

}  // namespace
}  // namespace mirevo
