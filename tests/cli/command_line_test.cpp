// The command line run in-process through mirevo_cli: the same commands as
// the program, with standard input a pipe and the outputs kept in strings.

#include "cli/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_support.h"
#include "cli/options.h"
#include "questions/set_file.h"
#include "support/support.h"
#include "writer/designs.h"
#include "writer/modern/page_edition.h"

namespace mirevo {
namespace {

using test::count;
using test::read_file;
using test::sjis;
using test::write_file;

constexpr std::string_view kTitle = "大学生に100の質問";

struct Outcome {
    int status = -1;
    std::string out, err;
};

// A stream buffer that takes nothing, as a full disk or a closed pipe does.
class RefusingBuffer final : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

class CommandLine : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(work_ / "q_mat");
        std::string set = sjis("提供者\r\nhttps://example.com/\r\n");
        for (int i = 1; i <= kQuestionCount; ++i) {
            set += sjis("問" + std::to_string(i) + "\r\n");
        }
        write_file(work_ / "q_mat" / (std::string(kTitle) + ".txt"), set);
    }

    // Runs the command line with `input` on its standard input.
    Outcome run(const std::vector<std::string>& args, const std::string& input = "",
                bool terminal = false) {
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0) ADD_FAILURE() << "no pipe";
        // Small enough for the pipe's buffer: written whole before the run.
        EXPECT_EQ(::write(pipe_fds[1], input.data(), input.size()),
                  static_cast<ssize_t>(input.size()));
        ::close(pipe_fds[1]);
        std::ostringstream out, err;
        cli::Console console{
            .input = pipe_fds[0], .out = out, .err = err, .out_is_terminal = terminal};
        const int status = cli::run_command_line(args, console);
        ::close(pipe_fds[0]);
        return {status, out.str(), err.str()};
    }

    const test::ScratchFolder work_{true};
};

TEST_F(CommandLine, WritesThePageWithTheAnswersFromItsOwnInput) {
    const Outcome result = run({"--set", std::string(kTitle), "--design", "テンプレ2(緑版)",
                                "--answers", "-", "--output", "page"},
                               "一つ目\n<b>二つ目</b>\n");
    ASSERT_EQ(result.status, cli::kSuccess) << result.err;
    EXPECT_EQ(result.out, (work_ / "page.html").native() + "\n");
    EXPECT_EQ(result.err, "");

    WizardRecord record;
    record.set_name = sjis(kTitle);
    ASSERT_TRUE(questions::read_set(record, work_ / "q_mat"));
    record.answers[1].assign(sjis("一つ目"));
    record.answers[2].assign(sjis("<b>二つ目</b>"));
    record.design.assign(writer::design_name_sjis(4));
    EXPECT_EQ(read_file(work_ / "page.html"),
              *writer::render_edition(record, Edition::classic, writer::PageEncoding::shift_jis));
}

// Sharing is a command of its own: the page's options and the other commands
// are refused by the option table, before anything is read.
TEST_F(CommandLine, SharingTakesOnlyItsOwnOptions) {
    write_file(work_ / "answers.txt", "a\n");
    const std::vector<std::string> share{"--format",          "text",      "--set",
                                         std::string(kTitle), "--answers", "answers.txt"};
    const struct {
        std::vector<std::string> extra;
        std::string_view message;
    } cases[] = {
        {{"--edition", "modern"}, "--edition does not go with --format"},
        {{"--encoding", "utf-8"}, "--encoding does not go with --format"},
        {{"--noindex"}, "--noindex does not go with --format"},
        {{"--read", "page.html"}, "one at a time"},
        {{"--list"}, "one at a time"},
        {{"--force"}, "--force goes with --import, --read or --from only"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = share;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Outcome result = run(args);
        EXPECT_EQ(result.status, cli::kBadInput) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(count(result.err, "\n"), 1u) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // Without a design, and with one it checks.
    EXPECT_EQ(run(share).status, cli::kSuccess);
    std::vector<std::string> with_design = share;
    with_design.insert(with_design.end(), {"--design", "テンプレ9"});
    EXPECT_NE(run(with_design).err.find("unknown design"), std::string::npos);
}

// A file name is a result too: on a terminal its controls must not act.
TEST_F(CommandLine, AResultForATerminalIsMadeHarmless) {
    const std::vector<std::string> args{"--set",           std::string(kTitle), "--design",
                                        "テンプレ2(緑版)", "--answers",         "-",
                                        "--output",        "page\x1b[2J"};
    const Outcome piped = run(args);
    EXPECT_EQ(piped.out, (work_ / "page\x1b[2J.html").native() + "\n");
    const Outcome shown = run(args, "", true);
    EXPECT_EQ(shown.status, cli::kSuccess) << shown.err;
    EXPECT_EQ(shown.out, (work_ / "page\uFFFD[2J.html").native() + "\n");
}

TEST_F(CommandLine, AResultThatCannotBePrintedFailsWithExitOne) {
    RefusingBuffer refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    cli::Console console{.input = -1, .out = out, .err = err};
    EXPECT_EQ(cli::run_command_line(std::vector<std::string>{"--list"}, console),
              cli::kWriteFailed);
    EXPECT_EQ(err.str(), "mirevo-page: the output could not be printed: write error\n");
}

// The help is made from the option table: an option the table gains for a
// command is listed, under its value's name.
TEST_F(CommandLine, TheHelpListsEveryOptionOfTheTable) {
    const Outcome help = run({"--help"});
    ASSERT_EQ(help.status, cli::kSuccess);
    EXPECT_EQ(run({"-h"}).out, help.out);
    for (const cli::OptionSpec& option : cli::option_table()) {
        if (!option.is_option() || option.goes_with == 0) continue;
        std::string head = "\n  " + std::string(option.name);
        if (!option.value_name.empty()) head += " " + std::string(option.value_name);
        EXPECT_FALSE(option.help.empty()) << option.name;
        EXPECT_NE(help.out.find(head + "  "), std::string::npos) << option.name;
    }
    for (const std::string_view form :
         {"\n  mirevo-page --format text|markdown", "\n  mirevo-page --previews DIR\n"}) {
        EXPECT_NE(help.out.find(form), std::string::npos) << form;
    }
}

}  // namespace
}  // namespace mirevo
