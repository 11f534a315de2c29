// mirevo-page end to end: the built program run in a scratch folder.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "questions/catalogue.h"
#include "questions/set_file.h"
#include "support/support.h"
#include "text/encoding.h"
#include "writer/designs.h"
#include "writer/page_writer.h"

namespace mirevo {
namespace {

namespace fs = std::filesystem;
using test::count;
using test::read_file;
using test::sjis;
using test::write_file;

constexpr std::string_view kTitle = "大学生に100の質問";

std::string shell_quoted(std::string_view arg) {
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

class PageCli : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(work_ / "q_mat");
        std::string set = sjis("提供者\r\nhttps://example.com/\r\n");
        for (int i = 1; i <= kQuestionCount; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "%03d.問%d\r\n", i, i);
            set += sjis(line);
        }
        write_file(work_ / "q_mat" / (std::string(kTitle) + ".txt"), set);
    }
    // Runs mirevo-page in the scratch folder; `shell_prefix` runs first in the same shell.
    Outcome run(const std::vector<std::string>& args, const std::string& input = "",
                const std::string& shell_prefix = "") const {
        write_file(io_ / "stdin", input);
        std::string command = "cd " + shell_quoted(work_.path().native()) + " && " + shell_prefix +
                              " " + shell_quoted(MIREVO_PAGE_BIN);
        for (const std::string& arg : args) command += " " + shell_quoted(arg);
        command += " <" + shell_quoted((io_ / "stdin").native()) + " >" +
                   shell_quoted((io_ / "out").native()) + " 2>" +
                   shell_quoted((io_ / "err").native());
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(io_ / "out"),
                read_file(io_ / "err")};
    }

    std::vector<std::string> write_args(const std::string& design = "テンプレ2(緑版)",
                                        const std::string& answers = "answers.txt",
                                        const std::string& output = "page") const {
        return {"--set", std::string(kTitle), "--design", design, "--answers",
                answers, "--output",          output};
    }

    // The page the wizard would write for the scratch set with these answers (Shift-JIS).
    std::string expected_page(const std::vector<std::string>& answers, int design = 4) const {
        WizardRecord record;
        record.set_name = sjis(kTitle);
        EXPECT_EQ(questions::read_set(record, work_ / "q_mat").status, questions::ReadStatus::ok);
        for (std::size_t i = 0; i < answers.size(); ++i) record.answers[i + 1].assign(answers[i]);
        record.design.assign(writer::design_name_sjis(design));
        return writer::render_page(record);
    }

    std::set<std::string> entries() const { return test::names_in(work_.path()); }

    // The program's folder, and one for its standard streams.
    const test::ScratchFolder work_, io_;
};

TEST_F(PageCli, WritesThePageAndPrintsItsPath) {
    write_file(work_ / "answers.txt", "一つ目\r\n<b>二つ目</b>\n\n四つ目");
    const Outcome result = run(write_args());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, (work_ / "page.html").native() + "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file(work_ / "page.html"),
              expected_page({sjis("一つ目"), sjis("<b>二つ目</b>"), "", sjis("四つ目")}));
    EXPECT_EQ(entries(), (std::set<std::string>{"answers.txt", "page.html", "q_mat"}));
}

TEST_F(PageCli, AnswersFromStandardInputAreConvertedAndHeldTo999Bytes) {
    std::string input;
    for (int i = 1; i <= 102; ++i) input += "答" + std::to_string(i) + "\n";
    std::string long_answer;
    for (int i = 0; i < 500; ++i) long_answer += "あ";  // 1000 bytes in Shift-JIS
    input.replace(0, input.find('\n'), long_answer);
    input.replace(input.find("答2\n"), 4, "絵文字😀");
    input.insert(0, "\xEF\xBB\xBF");  // a byte-order mark is not part of answer 1
    const Outcome result = run(write_args("テンプレ1(Ver1)", "-"), input);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("answer 1 "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("after the 100th"), std::string::npos) << result.err;
    EXPECT_EQ(count(result.err, "\n"), 2u) << result.err;

    std::vector<std::string> answers{sjis(long_answer.substr(0, 499 * 3)), sjis("絵文字&#128512;")};
    for (int i = 3; i <= 100; ++i) answers.push_back(sjis("答" + std::to_string(i)));
    EXPECT_EQ(read_file(work_ / "page.html"), expected_page(answers, 0));
}

TEST_F(PageCli, BadInputStopsWithExitTwoAndOneLine) {
    write_file(work_ / "answers.txt", "a\n");
    fs::create_directory(work_ / "empty");
    const struct {
        std::vector<std::string> args;
        std::string_view message;
    } cases[] = {
        {write_args("テンプレ9(金版)"), "mirevo-page --list"},
        {{"--set", "存在しない質問", "--design", "テンプレ2(緑版)", "--answers", "answers.txt",
          "--output", "page"},
         "mirevo-page --list"},
        {write_args("テンプレ2(緑版)", "no-such-answers.txt"), "answers file"},
        {[&] {
             auto args = write_args();
             args.insert(args.end(), {"--q-mat", "empty"});
             return args;
         }(),
         "set file"},
        {{"--set", std::string(kTitle), "--design", "テンプレ2(緑版)", "--answers", "answers.txt"},
         "--output"},
        {{"--bogus"}, "--bogus"},
        {{"--set"}, "--set"},
        {{"--list", "--previews", "x"}, "one at a time"},
        {{}, "--help"},
    };
    for (const auto& c : cases) {
        const Outcome result = run(c.args);
        const std::string shown = testing::PrintToString(c.args);
        EXPECT_EQ(result.status, 2) << shown;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << shown << result.err;
        EXPECT_EQ(count(result.err, "\n"), 1u) << shown << result.err;
        EXPECT_EQ(result.out, "") << shown;
    }
    EXPECT_EQ(entries(), (std::set<std::string>{"answers.txt", "empty", "q_mat"}));
}

// As the superuser no permission stops a write, so the targets below fail for
// other reasons: a folder in the way, a plain file as a folder, a size limit.
TEST_F(PageCli, APageThatCannotBeWrittenExitsOneAndKeepsTheEarlierFile) {
    write_file(work_ / "answers.txt", "a\n");
    write_file(work_ / "file", "plain");
    fs::create_directory(work_ / "folder.html");
    write_file(work_ / "page.html", "earlier page");
    const std::set<std::string> before = entries();
    const struct {
        std::string output, shell_prefix;
    } cases[] = {
        {"folder", ""},
        {"file/page", ""},
        {"page", "ulimit -f 4 &&"},
    };
    for (const auto& c : cases) {
        const Outcome result =
            run(write_args("テンプレ3(青版)", "answers.txt", c.output), "", c.shell_prefix);
        EXPECT_EQ(result.status, 1) << c.output << result.err;
        EXPECT_EQ(count(result.err, "\n"), 1u) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(entries(), before) << c.output;
    }
    EXPECT_EQ(read_file(work_ / "page.html"), "earlier page");
    EXPECT_EQ(read_file(work_ / "file"), "plain");
}

TEST_F(PageCli, ListShowsEveryTitleAndDesign) {
    const Outcome result = run({"--list"});
    EXPECT_EQ(result.status, 0);
    for (const questions::Genre& genre : questions::genres()) {
        EXPECT_NE(result.out.find(encoding::to_utf8(genre.name)), std::string::npos);
        for (const std::string& title : genre.titles) {
            EXPECT_NE(result.out.find("    " + encoding::to_utf8(title) + "\n"), std::string::npos)
                << encoding::to_utf8(title);
        }
    }
    for (const writer::Design& design : writer::designs()) {
        EXPECT_NE(result.out.find("  " + std::string(design.name) + "\n"), std::string::npos);
    }
}

// Each preview is a whole page in its own design: its style sheet is that design's.
TEST_F(PageCli, PreviewsAreWholePagesInTheirDesigns) {
    const Outcome result = run({"--previews", "out/tem_mat"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto style_of = [](const std::string& page) {
        const auto start = page.find("<STYLE");
        return page.substr(start, page.find("</STYLE>") - start);
    };
    WizardRecord record;
    for (int i = 0; i < writer::kDesignCount; ++i) {
        const writer::Design& design = writer::designs()[i];
        const std::string page = read_file(work_ / "out/tem_mat" / design.preview_file);
        record.design.assign(writer::design_name_sjis(i));
        EXPECT_EQ(style_of(page), style_of(writer::render_page(record))) << design.name;
        EXPECT_EQ(count(page, "100."), design.family == writer::Family::table ? 0u : 1u)
            << design.name;
        EXPECT_TRUE(page.ends_with("</HTML>\r\n")) << design.name;
        EXPECT_NE(page.find("<br>"), std::string::npos) << design.name;
    }
    EXPECT_EQ(
        std::distance(fs::directory_iterator(work_ / "out/tem_mat"), fs::directory_iterator()), 12);
}

TEST_F(PageCli, HelpAndVersion) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (std::string_view option : {"--set", "--design", "--answers", "--output", "--q-mat",
                                    "--list", "--previews", "--version"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("mirevo-page ") + MIREVO_VERSION + "\n");
}

// The demo set shipped for trying the wizard reads whole: a provider and 100 leads.
TEST_F(PageCli, TheDemoSetGivesAHundredQuestions) {
    write_file(work_ / "answers.txt", "");
    auto args = write_args("テンプレ4(緑版)");
    args.insert(args.end(), {"--q-mat", std::string(MIREVO_TEST_DATA) + "/../../data/q_mat"});
    const Outcome result = run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string page = read_file(work_ / "page.html");
    for (int i = 1; i <= kQuestionCount; ++i) {
        char lead[32];
        std::snprintf(lead, sizeof lead, "<DIV class=\"t1\">\x81\x40%03d.", i);
        EXPECT_EQ(count(page, lead), 1u) << i;
    }
    EXPECT_NE(page.find("<A href=\"https://example.com/\r\n\">"), std::string::npos);
    EXPECT_GT(count(page, "<br>"), 0u);
}

}  // namespace
}  // namespace mirevo
