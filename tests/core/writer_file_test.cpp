// Writing the page file: names, replacing an earlier page, and failures that
// leave the folder as it was. Creating a file only where none is, also against
// another process creating it at the same time.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>

#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "files/temp_file.h"
#include "writer/atomic_file.h"
#include "writer/page_render.h"
#include "writer/page_writer.h"
#include "writer/write_outcome_text.h"
#include "writer_fixture.h"

namespace mirevo {
namespace {

namespace fs = std::filesystem;

// Why a write failed, or nothing when the file was written.
std::optional<writer::WriteReason> reason_of(const writer::WriteResult& written) {
    if (written) return std::nullopt;
    return written.reason();
}

// The page as the command line writes it: NAME.html in the current folder.
writer::WriteResult write_page(const WizardRecord& record, std::string_view name) {
    return writer::write_file_atomically(writer::page_path(name), writer::render_page(record));
}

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
    const writer::WriteResult outcome = write_page(record_, "自己紹介");
    EXPECT_EQ(reason_of(outcome), std::nullopt);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, folder_.path() / "自己紹介.html");
    EXPECT_EQ(test::read_file(*outcome), page());
    EXPECT_EQ(entries(), std::set<std::string>{"自己紹介.html"});
}

TEST_F(WritePage, AnEmptyNameWritesDotHtml) {
    EXPECT_EQ(reason_of(write_page(record_, "")), std::nullopt);
    EXPECT_EQ(entries(), std::set<std::string>{".html"});
}

TEST_F(WritePage, NewPagesGetTheUsualPermissionsAndReplacedOnesKeepTheirs) {
    const mode_t mask = ::umask(027);
    ASSERT_EQ(reason_of(write_page(record_, "new")), std::nullopt);
    put("old.html", "earlier page");
    ::chmod((folder_ / "old.html").c_str(), 0604);
    ASSERT_EQ(reason_of(write_page(record_, "old")), std::nullopt);
    ::umask(mask);

    struct stat info {};
    ASSERT_EQ(::stat((folder_ / "new.html").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ASSERT_EQ(::stat((folder_ / "old.html").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0604u);
    EXPECT_EQ(test::read_file(folder_ / "old.html"), page());
    EXPECT_EQ(entries(), (std::set<std::string>{"new.html", "old.html"}));
}

// A link stays a link; the page goes where it points, as writing through it
// would, and a link that points at nothing yet gets its target created. A
// relative link is read from its own folder.
TEST_F(WritePage, ALinkedPageIsWrittenWhereTheLinkPoints) {
    put("real.html", "earlier page");
    fs::create_symlink("real.html", folder_ / "link.html");
    fs::create_directory(folder_ / "sub");
    fs::create_symlink("new.html", folder_ / "sub/dangling.html");
    ASSERT_EQ(reason_of(write_page(record_, "link")), std::nullopt);
    ASSERT_EQ(reason_of(write_page(record_, "sub/dangling")), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.html"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "sub/dangling.html"));
    EXPECT_EQ(test::read_file(folder_ / "real.html"), page());
    EXPECT_EQ(test::read_file(folder_ / "sub/new.html"), page());
    EXPECT_EQ(entries(), (std::set<std::string>{"link.html", "real.html", "sub"}));
    EXPECT_EQ(test::names_in(folder_ / "sub"),
              (std::set<std::string>{"dangling.html", "new.html"}));
}

// A link under a page's name to a file of another kind is not written
// through: the file it ends at (a settings file, a script) stays as it was.
TEST_F(WritePage, ALinkToAFileThatIsNotAPageIsRefused) {
    put("notes.conf", "settings");
    fs::create_symlink("notes.conf", folder_ / "link.html");
    fs::create_symlink("nowhere.sh", folder_ / "dangling.html");
    for (const std::string name : {"link", "dangling"}) {
        const writer::WriteResult outcome = write_page(record_, name);
        ASSERT_EQ(reason_of(outcome), writer::WriteReason::cannot_create) << name;
        const std::string reason = writer::reason_text(outcome.error());
        EXPECT_NE(reason.find("it is a link to"), std::string::npos) << reason;
        EXPECT_NE(reason.find("which is not a .html file"), std::string::npos) << reason;
    }
    EXPECT_EQ(test::read_file(folder_ / "notes.conf"), "settings");
    EXPECT_EQ(entries(), (std::set<std::string>{"dangling.html", "link.html", "notes.conf"}));
}

// What a killed writer left is removed by the next write into the folder once
// it is a minute old; a younger one may be another write's, and a file that
// only looks alike is not ours.
TEST_F(WritePage, StalePartialFilesOfOursAreRemovedByTheNextWrite) {
    const std::string stale = ".page.html.mirevo-partial-Ab12Cd";
    const std::string young = ".other.html.mirevo-partial-Ef34Gh";
    const std::string unlike[] = {".page.html.mirevo-partial-Ab12",
                                  "page.html.mirevo-partial-Ab12Cd", ".mirevo-partial-Ab_2Cd"};
    for (const std::string& name : {stale, young}) put(name, "answers");
    for (const std::string& name : unlike) put(name, "not ours");
    fs::create_directory(folder_ / ".dir.html.mirevo-partial-Zz99Zz");
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const std::string& name : unlike) fs::last_write_time(folder_ / name, old_time);
    fs::last_write_time(folder_ / stale, old_time);
    fs::last_write_time(folder_ / ".dir.html.mirevo-partial-Zz99Zz", old_time);

    ASSERT_EQ(reason_of(write_page(record_, "new")), std::nullopt);
    std::set<std::string> expected{young, "new.html", ".dir.html.mirevo-partial-Zz99Zz"};
    for (const std::string& name : unlike) expected.insert(name);
    EXPECT_EQ(entries(), expected);
}

// A name as long as a file name may be leaves no room for the usual temporary name.
TEST_F(WritePage, TheLongestNameIsWrittenAndALongerOneRefused) {
    const std::string longest(NAME_MAX - 5, 'a');
    EXPECT_EQ(reason_of(write_page(record_, longest)), std::nullopt);
    EXPECT_EQ(entries(), std::set<std::string>{longest + ".html"});
    const writer::WriteResult too_long = write_page(record_, longest + "a");
    EXPECT_EQ(reason_of(too_long), writer::WriteReason::cannot_create);
    EXPECT_FALSE(writer::reason_text(too_long.error()).empty());
    EXPECT_EQ(entries().size(), 1u);
}

// Targets that cannot be created, each leaving the folder exactly as it was.
TEST_F(WritePage, TargetsThatCannotBeCreatedLeaveEverythingAsItWas) {
    put("file", "a plain file");
    fs::create_directory(folder_ / "folder.html");
    put("folder.html/inside", "kept");
    fs::create_symlink("loop.html", folder_ / "loop.html");
    ASSERT_EQ(::mkfifo((folder_ / "fifo.html").c_str(), 0644), 0);
    const std::set<std::string> before = entries();
    for (const std::string name : {"missing/page", "file/page", "folder", "loop", "fifo"}) {
        const writer::WriteResult outcome = write_page(record_, name);
        EXPECT_EQ(reason_of(outcome), writer::WriteReason::cannot_create) << name;
        EXPECT_FALSE(writer::reason_text(outcome.error()).empty()) << name;
        EXPECT_EQ(entries(), before) << name;
    }
    EXPECT_EQ(test::read_file(folder_ / "file"), "a plain file");
    EXPECT_EQ(test::read_file(folder_ / "folder.html/inside"), "kept");
    EXPECT_TRUE(fs::is_symlink(folder_ / "loop.html"));
    EXPECT_EQ(fs::symlink_status(folder_ / "fifo.html").type(), fs::file_type::fifo);
}

// Permissions do not hold back the superuser, who may replace any file.
TEST_F(WritePage, AReadOnlyPageOrFolderIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to the superuser";
    put("kept.html", "earlier page");
    ::chmod((folder_ / "kept.html").c_str(), 0444);
    EXPECT_EQ(reason_of(write_page(record_, "kept")), writer::WriteReason::cannot_create);
    EXPECT_EQ(test::read_file(folder_ / "kept.html"), "earlier page");

    fs::create_directory(folder_ / "locked");
    ::chmod((folder_ / "locked").c_str(), 0555);
    EXPECT_EQ(reason_of(write_page(record_, "locked/page")), writer::WriteReason::cannot_create);
    EXPECT_TRUE(fs::is_empty(folder_ / "locked"));
}

// A file-size limit makes writing fail part way, as a full disk would.
TEST_F(WritePage, AFailedWriteKeepsTheEarlierPageAndLeavesNoTemporaryFile) {
    put("page.html", "earlier page");
    const writer::WriteResult outcome = [&] {
        const test::FileSizeLimit limit(1024);
        return write_page(record_, "page");
    }();

    EXPECT_EQ(reason_of(outcome), writer::WriteReason::write_failed);
    EXPECT_FALSE(writer::reason_text(outcome.error()).empty());
    EXPECT_EQ(test::read_file(folder_ / "page.html"), "earlier page");
    EXPECT_EQ(entries(), std::set<std::string>{"page.html"});
}

// What the child of the signal test below sends its parent from the hook.
int g_report_fd = -1;
int g_signal = 0;

// Runs when the temporary file exists: reports its name, then the signal comes.
void report_and_raise(const char* temp_path) {
    const std::string name = fs::path(temp_path).filename().native();
    const std::string report = ::access(temp_path, F_OK) == 0 ? name : "missing " + name;
    [[maybe_unused]] const ssize_t sent = ::write(g_report_fd, report.data(), report.size());
    ::raise(g_signal);
}

// A child process writes the page and gets the signal half way, while its
// temporary file exists: the signal still ends it, and takes that file along.
// A signal the program was started ignoring stays ignored and the write ends.
TEST_F(WritePage, ASignalDuringAWriteRemovesTheTemporaryFile) {
    const struct {
        int signal;
        bool ignored;
    } cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGHUP, true}};
    for (const auto& c : cases) {
        const std::string shown =
            std::string(::strsignal(c.signal)) + (c.ignored ? ", ignored" : "");
        put("page.html", "earlier page");
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            if (c.ignored) ::signal(c.signal, SIG_IGN);
            g_report_fd = report[1];
            g_signal = c.signal;
            files::install_cleanup_on_signals();
            files::set_temp_file_hook(report_and_raise);
            const bool written = write_page(record_, "page").has_value();
            ::_exit(written ? 0 : 1);
        }
        ::close(report[1]);
        std::string name;
        char buffer[256];
        for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) name.append(buffer, n);
        ::close(report[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        EXPECT_TRUE(name.starts_with(".page.html.mirevo-partial-")) << shown << ": " << name;
        EXPECT_EQ(name.size(), std::string_view(".page.html.mirevo-partial-XXXXXX").size())
            << shown << ": " << name;
        EXPECT_EQ(entries(), std::set<std::string>{"page.html"}) << shown;
        if (c.ignored) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
            EXPECT_EQ(test::read_file(folder_ / "page.html"), page()) << shown;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << shown;
            EXPECT_EQ(test::read_file(folder_ / "page.html"), "earlier page") << shown;
        }
    }
}

// Each test runs in a fresh, empty current folder.
class WriteFileIfAbsent : public testing::Test {
protected:
    std::set<std::string> entries() const { return test::names_in(folder_.path()); }

    const test::ScratchFolder folder_{true};
};

TEST_F(WriteFileIfAbsent, CreatesTheFileWithTheUsualPermissions) {
    const mode_t mask = ::umask(027);
    const writer::WriteResult outcome = writer::create_file_atomically("new.txt", "the bytes");
    ::umask(mask);

    EXPECT_EQ(reason_of(outcome), std::nullopt);
    EXPECT_EQ(*outcome, "new.txt");
    EXPECT_EQ(test::read_file(folder_ / "new.txt"), "the bytes");
    struct stat info {};
    ASSERT_EQ(::stat((folder_ / "new.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(), std::set<std::string>{"new.txt"});
}

// Nothing at the name is followed, opened or replaced: a FIFO would block, and
// a dangling link's target would be created.
TEST_F(WriteFileIfAbsent, ATakenNameIsLeftAsItWas) {
    test::write_file(folder_ / "file", "earlier");
    fs::create_symlink("nowhere", folder_ / "dangling");
    fs::create_symlink("file", folder_ / "link");
    fs::create_directory(folder_ / "folder");
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0644), 0);
    const std::set<std::string> before = entries();
    for (const std::string name : {"file", "dangling", "link", "folder", "fifo"}) {
        const writer::WriteResult outcome = writer::create_file_atomically(name, "new bytes");
        EXPECT_EQ(reason_of(outcome), writer::WriteReason::exists) << name;
        EXPECT_EQ(outcome.error().sys_errno, EEXIST) << name;
        EXPECT_FALSE(writer::reason_text(outcome.error()).empty()) << name;
        EXPECT_EQ(entries(), before) << name;
    }
    EXPECT_EQ(test::read_file(folder_ / "file"), "earlier");
    EXPECT_EQ(fs::read_symlink(folder_ / "dangling"), "nowhere");
    EXPECT_TRUE(fs::is_empty(folder_ / "folder"));
}

// Another writer, here the hook, takes the name after the first look and
// before the file is published: it keeps it.
std::string g_other_writer_target;

void create_target_first(const char*) {
    test::write_file(g_other_writer_target, "the other writer's");
}

TEST_F(WriteFileIfAbsent, ANameTakenWhileTheBytesAreWrittenIsNotReplaced) {
    g_other_writer_target = folder_ / "page.txt";
    files::set_temp_file_hook(create_target_first);
    const writer::WriteResult outcome = writer::create_file_atomically("page.txt", "mine");
    files::set_temp_file_hook(nullptr);

    EXPECT_EQ(reason_of(outcome), writer::WriteReason::exists);
    EXPECT_EQ(outcome.error().sys_errno, EEXIST);
    EXPECT_EQ(test::read_file(folder_ / "page.txt"), "the other writer's");
    EXPECT_EQ(entries(), std::set<std::string>{"page.txt"});
}

TEST_F(WriteFileIfAbsent, AFailureLeavesNoFile) {
    const writer::WriteResult missing = writer::create_file_atomically("missing/new.txt", "x");
    EXPECT_EQ(reason_of(missing), writer::WriteReason::cannot_create);
    EXPECT_EQ(missing.error().sys_errno, ENOENT);

    const writer::WriteResult cut = [] {
        const test::FileSizeLimit limit(1024);
        return writer::create_file_atomically("big.txt", std::string(4096, 'x'));
    }();
    EXPECT_EQ(reason_of(cut), writer::WriteReason::write_failed);
    EXPECT_EQ(cut.error().sys_errno, EFBIG);
    EXPECT_TRUE(entries().empty());
}

// Two processes, as two imports would be, let go at once on the same new name
// round after round: exactly one writes it, whole, and no temporary file stays.
TEST_F(WriteFileIfAbsent, OfTwoRacingCreatorsExactlyOneWins) {
    constexpr int kRounds = 200;
    // Large enough that the two are still writing when the other publishes.
    const std::string bytes[2] = {std::string(64 * 1024, 'a'), std::string(64 * 1024, 'b')};
    enum : int { kWritten = 0, kExists = 1, kOther = 2 };
    std::set<std::string> targets;
    for (int round = 0; round < kRounds; ++round) {
        const std::string target = "race-" + std::to_string(round);
        targets.insert(target);
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        pid_t children[2];
        for (int k = 0; k < 2; ++k) {
            children[k] = ::fork();
            ASSERT_GE(children[k], 0);
            if (children[k] == 0) {
                ::close(start[1]);
                char byte;
                // Returns at end of file: when the parent closes its end.
                while (::read(start[0], &byte, 1) < 0 && errno == EINTR) {
                }
                const std::optional<writer::WriteReason> reason =
                    reason_of(writer::create_file_atomically(target, bytes[k]));
                ::_exit(!reason                                  ? kWritten
                        : *reason == writer::WriteReason::exists ? kExists
                                                                 : kOther);
            }
        }
        ::close(start[0]);
        ::close(start[1]);
        int codes[2];
        for (int k = 0; k < 2; ++k) {
            int status = 0;
            ASSERT_EQ(::waitpid(children[k], &status, 0), children[k]);
            ASSERT_TRUE(WIFEXITED(status)) << "round " << round;
            codes[k] = WEXITSTATUS(status);
        }
        ASSERT_TRUE((codes[0] == kWritten && codes[1] == kExists) ||
                    (codes[0] == kExists && codes[1] == kWritten))
            << "round " << round << ": " << codes[0] << ", " << codes[1];
        ASSERT_EQ(test::read_file(folder_ / target), bytes[codes[0] == kWritten ? 0 : 1])
            << "round " << round;
    }
    EXPECT_EQ(entries(), targets);
}

}  // namespace
}  // namespace mirevo
