// Hostile pages given to mirevo-page: each is read, or refused with its
// message, and none crashes it, hangs it, writes anything it should not or
// sends a control character to the terminal. Each run is held under a CPU
// time and an address space limit far above what reading a page takes, so
// that a run gone wrong fails the test instead of hanging it or the machine.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/hostile_pages.h"
#include "support/support.h"

namespace {

using namespace mirevo;
using test::Outcome;

#if defined(__SANITIZE_ADDRESS__)
#define MIREVO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIREVO_SANITIZED 1
#endif
#endif

// CPU seconds and KiB of address space; a sanitizer reserves more address
// space than any such limit allows, so it goes without one.
#ifdef MIREVO_SANITIZED
constexpr const char* kGuard = "ulimit -t 120; ";
#else
constexpr const char* kGuard = "ulimit -t 60; ulimit -v 4194304; ";
#endif

std::string quoted(const std::filesystem::path& path) {
    std::string out = "'";
    for (const char c : path.native()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Exit {
    int status = -1;
    std::string err;
};

class HostilePages : public testing::Test {
protected:
    Exit run(const std::string& arguments) const {
        const std::string command = std::string(kGuard) + "cd " + quoted(work_.path()) + " && " +
                                    MIREVO_PAGE_BIN + " " + arguments +
                                    " </dev/null >/dev/null 2>" + quoted(work_ / "err");
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::read_file(work_ / "err")};
    }

    static void expect_no_controls(const std::string& text, const std::string& name) {
        EXPECT_EQ(text.find_first_of("\x1b\x07\x9b"), std::string::npos) << name << ": " << text;
    }

    test::ScratchFolder work_;
};

TEST_F(HostilePages, EachIsReadOrRefusedWithItsMessage) {
    for (const test::HostilePage& page : test::hostile_pages()) {
        test::write_file(work_ / "page.html", page.bytes);
        const Exit result = run("--read page.html");
        const int expected = page.outcome == Outcome::reads ? 0 : 2;
        EXPECT_EQ(result.status, expected) << page.name << ": " << result.err;
        EXPECT_NE(result.err.find(page.message), std::string::npos)
            << page.name << ": " << result.err;
        expect_no_controls(result.err, page.name);
        if (page.outcome == Outcome::refused) {
            EXPECT_EQ(test::count(result.err, "\n"), 1u) << page.name << ": " << result.err;
        }
    }
}

TEST_F(HostilePages, AnUnknownDesignWritesNothing) {
    const auto pages = test::hostile_pages();
    for (const test::HostilePage& page : pages) {
        if (page.name != "a design of a later version") continue;
        test::write_file(work_ / "bogus.html", page.bytes);
        const Exit written = run("--from bogus.html --output bogus --edition classic");
        EXPECT_EQ(written.status, 2) << written.err;
        EXPECT_NE(written.err.find(page.message), std::string::npos) << written.err;
        EXPECT_EQ(test::read_file(work_ / "bogus.html"), page.bytes);
        EXPECT_EQ(test::names_in(work_.path()), (std::set<std::string>{"bogus.html", "err"}));
        return;
    }
    FAIL() << "no page of a later version's design";
}

// A named pipe that nothing writes to is refused at once, for every input.
TEST_F(HostilePages, AFifoWithoutAWriterIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo((work_ / "fifo").c_str(), 0600), 0);
    const std::string message = "fifo: a named pipe (FIFO) that nothing writes to";
    const char* commands[] = {
        "--read fifo",
        "--from fifo --output out",
        "--from fifo --format text",
        "--set 大学生に100の質問 --q-mat " MIREVO_TEST_DATA
        "/../../data/q_mat --design 'テンプレ1(Ver1)' --answers fifo --output out",
        "--set 大学生に100の質問 --import fifo",
    };
    for (const char* arguments : commands) {
        const Exit result = run(arguments);
        EXPECT_EQ(result.status, 2) << arguments << ": " << result.err;
        EXPECT_NE(result.err.find(message), std::string::npos) << arguments << ": " << result.err;
    }
    // A pipe that a writer holds open is read, as process substitution gives it.
    const std::string page = test::hostile_pages().front().bytes;
    const int writer_end =
        ::open((work_ / "fifo").c_str(), O_RDWR | O_CLOEXEC);  // a writer before the reader
    ASSERT_GE(writer_end, 0);
    std::atomic<bool> reader_done = false;
    std::thread writer([&] {
        for (std::size_t done = 0; done < page.size();) {
            const ssize_t n = ::write(writer_end, page.data() + done, page.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        // Closed once the reader has taken every byte: the pipe's bytes go
        // with its last descriptor.
        int waiting = 1;
        while (!reader_done && ::ioctl(writer_end, FIONREAD, &waiting) == 0 && waiting > 0) {
            std::this_thread::yield();
        }
        ::close(writer_end);
    });
    const Exit piped = run("--read fifo");
    reader_done = true;
    writer.join();
    EXPECT_EQ(piped.status, 0) << piped.err;
}

}  // namespace
