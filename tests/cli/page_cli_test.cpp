// mirevo-page end to end: the built program run in a scratch folder.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/answers_input.h"
#include "questions/catalogue.h"
#include "questions/set_file.h"
#include "questions/set_import.h"
#include "record/answer_form.h"
#include "record/answers_text.h"
#include "support/support.h"
#include "text/encoding.h"
#include "writer/designs.h"
#include "writer/modern/page_edition.h"
#include "writer/page_encoding.h"
#include "writer/page_render.h"

namespace mirevo {
namespace {

namespace fs = std::filesystem;
using test::count;
using test::read_file;
using test::sjis;
using test::write_file;

// The fixture's set file is named after this title, and the tests treat it as a known title of the
// catalogue. The import tests write kImportTitle into the user's own set folder.
constexpr std::string_view kTitle = "大学生に100の質問";
constexpr std::string_view kImportTitle = "詩人さんに１００の質問";

// Wraps the argument in single quotes and turns each quote into '\'' (close, escaped quote,
// reopen). For example, it's becomes 'it'\''s'. Any byte, spaces and dollars included, thus
// reaches the program as it stands.
std::string shell_quoted(std::string_view arg) {
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// status stays -1 when the shell did not exit normally, for example when a signal killed it.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// How the shell runs the program. By default standard input reads `input` and
// both outputs are kept for the test.
struct Shell {
    // Written to a file in io_ before each run and redirected to standard input, unless
    // stdin_redirect replaces that.
    std::string input{};
    // Placed before the program in the same command line. So "ulimit -f 4 &&" limits the program,
    // and "yes | timeout 60" feeds its pipe.
    std::string prefix{};                         // runs first in the same shell
    // nullopt reads `input`. "" adds no redirection, so the program reads what prefix pipes to it.
    // Any other text, such as "<&-", is used as written.
    std::optional<std::string> stdin_redirect{};  // in place of reading `input`; "" for none
    // Empty keeps standard output in io_/out, and any other text, such as ">/dev/full", replaces
    // that redirection.
    std::string stdout_redirect{};                // in place of keeping standard output
};

// Ends a program that blocks or reads without end, which would otherwise hang the test.
constexpr std::string_view kHangGuard = "timeout 60";

// The streams' files live in io_, apart from work_. That way entries() sees only what the program
// and the test put in its own folder.
class PageCli : public testing::Test {
protected:
    // Builds the set as the wizard reads it: Shift-JIS with CR LF, the provider's name, its URL,
    // then 100 questions, each with its lead.
    void SetUp() override {
        fs::create_directory(work_ / "q_mat");
        std::string set = sjis("提供者\r\nhttps://example.com/\r\n");
        for (int i = 1; i <= kQuestionCount; ++i) {
            // The longest line, "100.問100\r\n", takes 12 bytes in UTF-8, well below 64.
            char line[64];
            // For example, i = 7 gives "007.問7\r\n".
            std::snprintf(line, sizeof line, "%03d.問%d\r\n", i, i);
            set += sjis(line);
        }
        write_file(work_ / "q_mat" / (std::string(kTitle) + ".txt"), set);
    }
    // Runs mirevo-page in the scratch folder.
    Outcome run(const std::vector<std::string>& args, const Shell& shell = {}) const {
        // Rewritten on every run, so a run never reads the input of the one before.
        write_file(io_ / "stdin", shell.input);
        // Emptied first, so that a run whose standard output goes elsewhere (e.g. /dev/full)
        // reports "" rather than an earlier run's output.
        write_file(io_ / "out", "");
        // The program runs in work_, so relative names such as "page" and "answers.txt" resolve
        // there.
        std::string command = "cd " + shell_quoted(work_.path().native()) + " && " + shell.prefix +
                              " " + shell_quoted(MIREVO_PAGE_BIN);
        for (const std::string& arg : args) command += " " + shell_quoted(arg);
        // Reads the stdin file unless the case names its own redirection.
        command +=
            " " + shell.stdin_redirect.value_or("<" + shell_quoted((io_ / "stdin").native()));
        command += " " + (shell.stdout_redirect.empty() ? ">" + shell_quoted((io_ / "out").native())
                                                        : shell.stdout_redirect);
        // Standard error always goes to a file and is read back in full.
        command += " 2>" + shell_quoted((io_ / "err").native());
        // std::system gives a wait status, and only a normal exit is turned into its exit code.
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(io_ / "out"),
                read_file(io_ / "err")};
    }

    // The default design name is paired with expected_page's default index 4, and the default
    // output "page" gives page.html in work_.
    std::vector<std::string> write_args(const std::string& design = "テンプレ2(緑版)",
                                        const std::string& answers = "answers.txt",
                                        const std::string& output = "page") const {
        return {"--set", std::string(kTitle), "--design", design, "--answers",
                answers, "--output",          output};
    }

    // The page the wizard would write for the scratch set with these answers
    // (Shift-JIS), in `edition`.
    std::string expected_page(const std::vector<std::string>& answers, int design = 4,
                              Edition edition = Edition::classic, bool noindex = false,
                              bool skip_empty = false) const {
        // Rebuilds, in process, the record the program should make from the same set file and
        // answers, so a page can be compared byte for byte.
        WizardRecord record;
        record.edition = edition;
        record.noindex = noindex;
        record.skip_empty = skip_empty;
        record.set_name = sjis(kTitle);
        // An EXPECT rather than an ASSERT, because gtest's fatal assertions can only stand in
        // functions that return void.
        EXPECT_TRUE(questions::read_set(record, work_ / "q_mat"));
        // answers[0] becomes answer 1, since slot 0 of the record is unused. The answers are taken
        // as Shift-JIS bytes, as the callers pass them.
        for (std::size_t i = 0; i < answers.size(); ++i) record.answers[i + 1].assign(answers[i]);
        // The design is named by its index in the design list.
        record.design.assign(writer::design_name_sjis(design));
        return *writer::render_edition(record, edition, writer::PageEncoding::shift_jis);
    }

    // The names directly in the program's folder. Comparing them before and after a run shows that
    // nothing was added or left behind.
    std::set<std::string> entries() const { return test::names_in(work_.path()); }

    // The program's folder, and one for its standard streams.
    const test::ScratchFolder work_, io_;
};

// The answers file mixes a CR LF end, an LF end, an empty line and a last line without an end.
// That makes four answers, the third empty, and leaves answers 5 to 100 empty.
TEST_F(PageCli, WritesThePageAndPrintsItsPath) {
    write_file(work_ / "answers.txt", "一つ目\r\n<b>二つ目</b>\n\n四つ目");
    const Outcome result = run(write_args());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, (work_ / "page.html").native() + "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file(work_ / "page.html"),
              expected_page({sjis("一つ目"), sjis("<b>二つ目</b>"), "", sjis("四つ目")}));
    // Besides page.html nothing new is in the folder, so no temporary file is left.
    EXPECT_EQ(entries(), (std::set<std::string>{"answers.txt", "page.html", "q_mat"}));
}

// Each case writes Doz2 (design 1) in the modern edition. The noindex and skip_empty flags must
// show in the page only when asked for.
TEST_F(PageCli, WritesTheModernEditionInUtf8) {
    write_file(work_ / "answers.txt", "一つ目\n<b>二つ目");
    const std::vector<std::string> answers{sjis("一つ目"), sjis("<b>二つ目")};
    const struct {
        std::vector<std::string> extra;
        bool noindex, skip_empty;
    } cases[] = {
        {{"--edition", "modern"}, false, false},
        {{"--edition=modern", "--encoding", "UTF-8", "--noindex"}, true, false},
        {{"--edition", "modern", "--skip-empty"}, false, true},
    };
    for (const auto& c : cases) {
        // The answers file holds two lines, so answer 3 is empty. That is what --skip-empty drops.
        auto args = write_args("テンプレ1(Doz2)");
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Outcome result = run(args);
        EXPECT_EQ(result.status, 0) << result.err;
        const std::string page = read_file(work_ / "page.html");
        EXPECT_EQ(page, expected_page(answers, 1, Edition::modern, c.noindex, c.skip_empty));
        EXPECT_EQ(page.find("noindex") != std::string::npos, c.noindex);
        // With --skip-empty the empty third answer gets no id="q3" element, and without it the
        // element is there.
        EXPECT_EQ(page.find("id=\"q3\"") == std::string::npos, c.skip_empty);
    }
    // Written again from the page, the choice stays.
    const Outcome again = run({"--from", "page.html", "--output", "again"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(read_file(work_ / "again.html"), read_file(work_ / "page.html"));
}

// 102 lines exercise three rules at once: the cut of an overlong answer, a character with no
// Shift-JIS form, and the lines after the 100th.
TEST_F(PageCli, AnswersFromStandardInputAreConvertedAndHeldTo999Bytes) {
    std::string input;
    for (int i = 1; i <= 102; ++i) input += "答" + std::to_string(i) + "\n";
    std::string long_answer;
    // あ takes 2 bytes in Shift-JIS and 3 in UTF-8. So this answer is 1000 Shift-JIS bytes, one
    // more than the 999 kept.
    for (int i = 0; i < 500; ++i) long_answer += "あ";  // 1000 bytes in Shift-JIS
    input.replace(0, input.find('\n'), long_answer);
    // Replaces the 4 bytes of "答2" (3 for 答, 1 for the digit) and keeps its "\n".
    input.replace(input.find("答2\n"), 4, "絵文字😀");
    input.insert(0, "\xEF\xBB\xBF");  // a byte-order mark is not part of answer 1
    const Outcome result = run(write_args("テンプレ1(Ver1)", "-"), {.input = input});
    EXPECT_EQ(result.status, 0) << result.err;
    // One warning line names answer 1 as cut, and one mentions the lines after the 100th. Nothing
    // else is printed.
    EXPECT_NE(result.err.find("answer 1 "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("after the 100th"), std::string::npos) << result.err;
    EXPECT_EQ(count(result.err, "\n"), 2u) << result.err;

    // 499 あ is 998 Shift-JIS bytes. The 500th would need bytes 999 and 1000, so the cut falls
    // before it rather than inside a character. The emoji becomes its numeric character reference.
    std::vector<std::string> answers{sjis(long_answer.substr(0, 499 * 3)), sjis("絵文字&#128512;")};
    for (int i = 3; i <= 100; ++i) answers.push_back(sjis("答" + std::to_string(i)));
    // Design 0 is テンプレ1(Ver1), the one named in the run's arguments.
    EXPECT_EQ(read_file(work_ / "page.html"), expected_page(answers, 0));
}

// Each bad command exits 2 and prints exactly one line on standard error, naming the problem, and
// nothing on standard output. The last check shows that no case created a file.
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
             // The empty folder given with --q-mat holds no set file, so the message names the set
             // file.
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
        {[&] {
             auto args = write_args();
             args.insert(args.end(), {"--encoding", "latin1"});
             return args;
         }(),
         "unknown encoding 'latin1'"},
        {[&] {
             auto args = write_args();
             args.insert(args.end(), {"--edition", "today"});
             return args;
         }(),
         "unknown edition 'today'"},
        {[&] {
             // Modern and Shift-JIS together are refused, because the modern edition is written
             // only in UTF-8.
             auto args = write_args();
             args.insert(args.end(), {"--edition", "modern", "--encoding", "shift_jis"});
             return args;
         }(),
         "modern edition is always UTF-8"},
        {[&] {
             auto args = write_args();
             args.insert(args.end(), {"--noindex"});
             return args;
         }(),
         "--noindex goes with --edition modern only"},
        {[&] {
             auto args = write_args();
             args.insert(args.end(), {"--skip-empty"});
             return args;
         }(),
         "--skip-empty goes with --edition modern only"},
        {[&] {
             auto args = write_args();
             args.insert(args.end(), {"--force"});
             return args;
         }(),
         "--force goes with --import, --read or --from only"},
        {{"--from", "answers.txt", "--set", std::string(kTitle), "--output", "page"},
         "--set does not go with --from"},
        {{"--read", "no-such.html"}, "cannot read the page no-such.html"},
        {{"--read", "answers.txt"}, "not a page written by this program, or changed too much"},
        {{"--from", "answers.txt", "--output", "page"}, "not a page written by this program"},
        {{"--read", "answers.txt", "--output", "page"}, "--output does not go with --read"},
        {{"--format", "html", "--set", std::string(kTitle), "--answers", "answers.txt"},
         "unknown format 'html'"},
        {{"--format", "text", "--set", std::string(kTitle), "--answers", "answers.txt", "--edition",
          "modern"},
         "--edition does not go with --format"},
        {{"--import", "answers.txt"}, "--import needs --set"},
        {{"--import", "answers.txt", "--set", std::string(kTitle), "--output", "page"},
         "--output does not go with --import"},
        {{"--import", "answers.txt", "--list"}, "one at a time"},
        {{}, "--help"},
        // Options are matched whole: an abbreviation is unknown.
        {{"--out", "page"}, "unknown option '--out'"},
        {{"--list=yes"}, "--list takes no value"},
        {{"--output", "a", "--output=b"}, "--output is given twice"},
        {{"--list", "--set", std::string(kTitle)}, "--set does not go with --list"},
        {{"--previews", "out", "--output", "page"}, "--output does not go with --previews"},
        {{"--list", "--force"}, "--force does not go with --list"},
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

// --read gives the answers in the --answers format, and --from writes the page
// again, in another design or edition, without the set file.
TEST_F(PageCli, AWrittenPageIsReadBackAndWrittenAgain) {
    // <br> stands for a line break within an answer. The empty second line makes answer 2 empty.
    write_file(work_ / "answers.txt", "一つ目<br>二行目\n\n<b>三つ目</b>\n");
    ASSERT_EQ(run(write_args()).status, 0);
    // The page's <br> reads back as the line break it shows.
    const std::vector<std::string> answers{sjis("一つ目\r\n二行目"), "", sjis("<b>三つ目</b>")};
    const std::string classic = read_file(work_ / "page.html");

    const Outcome read = run({"--read", "page.html"});
    EXPECT_EQ(read.status, 0) << read.err;
    // Read back, each CR LF shows as <br> again. The three answer lines plus 97 empty lines make
    // exactly 100 lines.
    EXPECT_EQ(read.out, "一つ目<br>二行目\n\n<b>三つ目</b>\n" + std::string(97, '\n'));
    // The set, design and edition go to standard error, so standard output holds only the answers.
    EXPECT_NE(read.err.find("set: " + std::string(kTitle)), std::string::npos) << read.err;
    EXPECT_NE(read.err.find("design: テンプレ2(緑版)"), std::string::npos) << read.err;
    EXPECT_NE(read.err.find("edition: classic, Shift-JIS"), std::string::npos) << read.err;

    // --from needs no set file, because the page holds its own questions.
    fs::remove_all(work_ / "q_mat");  // the page brings its questions
    const struct {
        std::vector<std::string> args;
        int design;
        Edition edition;
    } cases[] = {
        {{"--from", "page.html", "--output", "same"}, 4, Edition::classic},
        {{"--from", "page.html", "--output", "modern", "--edition", "modern"}, 4, Edition::modern},
        {{"--from", "modern.html", "--output", "back", "--design", "テンプレ1(Ver1)", "--edition",
          "classic"},
         0,
         Edition::classic},
    };
    fs::create_directory(work_ / "q_mat");
    // The set file comes back only for expected_page. The runs have already proved that they do
    // without it.
    SetUp();  // the set again, only to work out the pages expected
    // The third case reads modern.html, which the second case writes, so the order of the cases
    // matters.
    for (const auto& c : cases) {
        const Outcome result = run(c.args);
        EXPECT_EQ(result.status, 0) << result.err;
        // c.args[3] is the output name given with --output.
        EXPECT_TRUE(read_file(work_ / (c.args[3] + ".html")) ==
                    expected_page(answers, c.design, c.edition))
            << c.args[3];
    }
    // Written again in its own design and edition, the page is byte for byte the one first
    // written.
    EXPECT_TRUE(read_file(work_ / "same.html") == classic);
}

// The same answers give the same pages, the embedded record included, from
// the command line (<br>, an answers file's only line break) as from the
// wizard (a line break typed, CR LF in the record): 〜 and its kin as typed.
// The classic page keeps the bytes it always had.
TEST_F(PageCli, TheCommandLineAndTheWizardGiveTheSameRecord) {
    // The second answer holds characters whose Shift-JIS forms differ from the Unicode ones typed.
    // The last holds markup, a line break and an emoji.
    const std::vector<std::string> typed{"一行目\n二行目", "〜 ‖ − ¢ £ ¬ かな", "",
                                         "<b>太字</b>\n😀"};
    std::string lines;
    for (std::string answer : typed) {
        // Each "\n" becomes "<br>", the only line break an answers file can hold. The search
        // restarts from the beginning, which ends because "<br>" holds no "\n".
        for (std::size_t at = answer.find('\n'); at != std::string::npos; at = answer.find('\n'))
            answer.replace(at, 1, "<br>");
        lines += answer + "\n";
    }
    write_file(work_ / "answers.txt", lines);
    // design_name_sjis(6) must name the design passed to write_args below, or the comparisons
    // fail.
    constexpr int kDesign = 6;  // テンプレ3(青版), which shows each question's lead

    for (const Edition edition : {Edition::classic, Edition::modern}) {
        std::vector<std::string> args = write_args("テンプレ3(青版)");
        if (edition == Edition::modern) args.insert(args.end(), {"--edition", "modern"});
        const Outcome result = run(args);
        ASSERT_EQ(result.status, 0) << result.err;

        WizardRecord wizard;
        wizard.edition = edition;
        wizard.set_name = sjis(kTitle);
        ASSERT_TRUE(questions::read_set(wizard, work_ / "q_mat"));
        // set_answer stands in for the wizard's typing, so both pages come from one record.
        for (std::size_t i = 0; i < typed.size(); ++i) set_answer(wizard, int(i + 1), typed[i]);
        wizard.design.assign(writer::design_name_sjis(kDesign));
        const std::string page = read_file(work_ / "page.html");
        EXPECT_TRUE(page ==
                    *writer::render_edition(wizard, edition, writer::PageEncoding::shift_jis))
            << edition_name(edition);
        if (edition == Edition::modern) {
            // The modern page embeds the record as JSON. The lead is kept apart from the question,
            // and the characters stay as typed.
            EXPECT_NE(page.find("{\"lead\":\"002.\",\"question\":\"問2\","
                                "\"answer\":\"〜 ‖ − ¢ £ ¬ かな\"}"),
                      std::string::npos);
            // A line break is stored as \n in the embedded JSON, not as <br>.
            EXPECT_NE(page.find("\"answer\":\"一行目\\n二行目\""), std::string::npos);
        } else {
            // The classic page holds the Shift-JIS forms shown here, <br> for the line break and a
            // numeric reference for the emoji.
            EXPECT_TRUE(page ==
                        expected_page({sjis("一行目<br>二行目"), sjis("～ ∥ － ￠ ￡ ￢ かな"), "",
                                       sjis("<b>太字</b><br>&#128512;")},
                                      kDesign));
        }
    }
    // Read back, the answers are as the answers file wrote them.
    const Outcome read = run({"--read", "page.html"});
    EXPECT_EQ(read.status, 0) << read.err;
    // page.html is the modern page by now. Its answers read back as the characters typed, in the
    // answers file's format.
    EXPECT_TRUE(read.out.starts_with("一行目<br>二行目\n〜 ‖ − ¢ £ ¬ かな\n\n<b>太字</b><br>😀\n"))
        << read.out.substr(0, 200);
}

// --format gives the answers as text to paste, from a set or from a page.
TEST_F(PageCli, AnswersAsTextAndMarkdown) {
    write_file(work_ / "answers.txt", "<b>一つ目</b>\n\n三つ目<br>二行目\n");
    // --q-mat names the scratch set folder, relative to the program's folder.
    const Outcome text = run({"--format", "text", "--set", std::string(kTitle), "--answers",
                              "answers.txt", "--q-mat", "q_mat"});
    EXPECT_EQ(text.status, 0) << text.err;
    // Text form: the title, then per question "Q" and its lead with the question, then "A." and
    // the answer. Tags are dropped, <br> becomes a new line, and an empty answer leaves "A."
    // alone.
    EXPECT_TRUE(text.out.starts_with(std::string(kTitle) +
                                     "\n\nQ001. 問1\nA. 一つ目\n\nQ002. 問2\nA.\n\nQ003. "
                                     "問3\nA. 三つ目\n二行目\n\nQ004."))
        << text.out.substr(0, 200);

    ASSERT_EQ(run(write_args()).status, 0);
    // With --output, markdown goes to m.md, and the printed result is that file's path.
    const Outcome markdown = run({"--format", "markdown", "--from", "page.html", "--output", "m"});
    EXPECT_EQ(markdown.status, 0) << markdown.err;
    EXPECT_EQ(markdown.out, (work_ / "m.md").native() + "\n");
    // Bold becomes ** and the dot after each number is escaped.
    EXPECT_TRUE(read_file(work_ / "m.md")
                    .starts_with("## " + std::string(kTitle) +
                                 "\n\n### Q001\\. 問1\n\nA. **一つ目**\n\n### Q002\\. 問2\n\nA.\n"))
        << read_file(work_ / "m.md").substr(0, 200);
}

TEST_F(PageCli, APageChangedByHandIsRefusedUnlessForced) {
    write_file(work_ / "answers.txt", "一つ目\n");
    ASSERT_EQ(run(write_args()).status, 0);
    std::string page = read_file(work_ / "page.html");
    // A line added by hand just before </BODY>.
    page.insert(page.find("</BODY>"), "<P>added</P>\r\n");
    write_file(work_ / "page.html", page);
    // The line the refusal should name is one more than the count of line ends before the added
    // text.
    const std::size_t line = 1 + count(page.substr(0, page.find("<P>added")), "\n");

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--read", "page.html"},
          std::vector<std::string>{"--from", "page.html", "--output", "again"}}) {
        // Both --read and --from refuse a changed page with exit 2 and name the line and its text.
        const Outcome refused = run(args);
        EXPECT_EQ(refused.status, 2) << refused.err;
        EXPECT_NE(refused.err.find("line " + std::to_string(line) + " (<P>added</P>)"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(refused.out, "");
        // This holds on both passes, because the forced --from run, the only one that writes
        // again.html, comes last.
        EXPECT_FALSE(fs::exists(work_ / "again.html"));

        std::vector<std::string> forced = args;
        forced.push_back("--force");
        const Outcome taken = run(forced);
        EXPECT_EQ(taken.status, 0) << taken.err;
        // --force reads the page anyway and warns that it was changed.
        EXPECT_NE(taken.err.find("warning: the page page.html was changed by hand"),
                  std::string::npos)
            << taken.err;
    }
    // The page written from a forced read drops the added paragraph and matches the page the
    // answers give.
    EXPECT_EQ(read_file(work_ / "again.html"), expected_page({sjis("一つ目")}));
}

// A huge bogus title is not echoed whole, by either command that takes --set.
TEST_F(PageCli, AnUnknownSetTitleIsNamedByItsBeginningOnly) {
    // A title of 30,000 characters (90,000 bytes in UTF-8). The message must show only its first
    // 80 characters followed by an ellipsis.
    write_file(work_ / "answers.txt", "a\n");
    std::string title;
    for (int i = 0; i < 30'000; ++i) title += "あ";
    std::string shown;
    for (int i = 0; i < 80; ++i) shown += "あ";
    for (const auto& args :
         {std::vector<std::string>{"--set", title, "--design", "テンプレ2(緑版)", "--answers",
                                   "answers.txt", "--output", "page"},
          std::vector<std::string>{"--import", "answers.txt", "--set", title}}) {
        const Outcome result = run(args);
        EXPECT_EQ(result.status, 2) << args[0];
        EXPECT_EQ(result.err, "mirevo-page: unknown set title '" + shown +
                                  "…'; mirevo-page --list shows the valid titles\n")
            << args[0];
    }
    // Neither refusal leaves a file behind.
    EXPECT_EQ(entries(), (std::set<std::string>{"answers.txt", "q_mat"}));
}

// As the superuser no permission stops a write, so the targets below fail for
// other reasons: a folder in the way, a plain file as a folder, a size limit.
TEST_F(PageCli, APageThatCannotBeWrittenExitsOneAndKeepsTheEarlierFile) {
    // Three targets that cannot be written. folder.html is a folder. "file/page" treats a plain
    // file as a folder. And ulimit -f caps the file size below a full page.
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
            run(write_args("テンプレ3(青版)", "answers.txt", c.output), {.prefix = c.shell_prefix});
        // A failed write exits 1, distinct from the 2 of bad input, and prints one line.
        EXPECT_EQ(result.status, 1) << c.output << result.err;
        EXPECT_EQ(count(result.err, "\n"), 1u) << result.err;
        EXPECT_EQ(result.out, "");
        // No temporary file is left and no entry is added or removed.
        EXPECT_EQ(entries(), before) << c.output;
    }
    // The earlier page and the plain file keep their bytes.
    EXPECT_EQ(read_file(work_ / "page.html"), "earlier page");
    EXPECT_EQ(read_file(work_ / "file"), "plain");
}

// An input that cannot be read whole writes nothing: the earlier page stays.
TEST_F(PageCli, AnswersThatCannotBeReadExitTwoAndKeepTheEarlierPage) {
    // The earlier page must survive each failed read untouched.
    write_file(work_ / "page.html", "earlier page");
    const std::set<std::string> before = entries();
    const std::string folder = shell_quoted(work_.path().native());
    const std::string guard(kHangGuard);
    const struct {
        std::string answers;
        Shell shell;
        std::string_view message;
    } cases[] = {
        {"-", {.stdin_redirect = "<&-"}, "standard input: Bad file descriptor"},
        {"-", {.stdin_redirect = "<" + folder}, "standard input: Is a directory"},
        {"q_mat", {}, "q_mat: a folder, not a file"},
        {"/proc/self/mem", {}, "/proc/self/mem: Input/output error"},
        {"/dev/zero", {.prefix = guard}, "/dev/zero: a device, not a file"},
        {"-", {.prefix = "yes | " + guard, .stdin_redirect = ""}, "too large: more than 1 MiB"},
        {"-", {.input = std::string(cli::kAnswersInputLimit + 1, '\n')}, "too large"},
    };
    for (const auto& c : cases) {
        // Every case goes through --answers, with the design fixed.
        const Outcome result = run(write_args("テンプレ2(緑版)", c.answers), c.shell);
        const std::string shown = c.answers + " " + c.shell.prefix;
        EXPECT_EQ(result.status, 2) << shown << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << shown << result.err;
        EXPECT_EQ(count(result.err, "\n"), 1u) << shown << result.err;
        EXPECT_EQ(result.out, "") << shown;
        // The earlier page keeps its bytes, so a failed read writes nothing.
        EXPECT_EQ(read_file(work_ / "page.html"), "earlier page") << shown;
        EXPECT_EQ(entries(), before) << shown;
    }
}

// The limit itself is allowed, and lines after the 100th that hold nothing go unmentioned.
TEST_F(PageCli, AnswersOfExactlyTheLimitAreRead) {
    std::string input = "一\n";
    // "一\n" filled with line ends to exactly kAnswersInputLimit bytes: one answer, then empty
    // lines well past the 100th.
    input.resize(cli::kAnswersInputLimit, '\n');
    const Outcome result = run(write_args("テンプレ2(緑版)", "-"), {.input = input});
    EXPECT_EQ(result.status, 0) << result.err;
    // The empty lines past the 100th raise no warning.
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file(work_ / "page.html"), expected_page({sjis("一")}));
}

// Each cut is warned about by the answer's number, and the lines after it are whole.
TEST_F(PageCli, AnswersCutAtANulByteOrForLengthAreWarnedAbout) {
    const std::string very_long(3 * kKeptLineBytes, 'x');
    // The explicit length 9 keeps the NUL that the literal holds: 3 bytes for 前, the NUL, 3 for 後,
    // then CR LF.
    const std::string input = std::string("前\0後\r\n", 9) + very_long + "\r\n三\r\n";
    const Outcome result = run(write_args("テンプレ2(緑版)", "-"), {.input = input});
    EXPECT_EQ(result.status, 0) << result.err;
    // Cut at the NUL, answer 1 keeps only 前, which is 2 bytes in Shift-JIS.
    EXPECT_NE(result.err.find("answer 1 holds a NUL byte and was cut to 2 bytes"),
              std::string::npos)
        << result.err;
    // Answer 2 is three times kKeptLineBytes long and is kept to its first 999 bytes. Answer 3 on
    // the next line stays whole.
    EXPECT_NE(result.err.find("answer 2 is longer than 999"), std::string::npos) << result.err;
    EXPECT_EQ(count(result.err, "\n"), 2u) << result.err;
    EXPECT_EQ(read_file(work_ / "page.html"),
              expected_page({sjis("前"), std::string(999, 'x'), sjis("三")}));
}

// The printed path is the result; output that cannot be written is a failure.
TEST_F(PageCli, OutputThatCannotBePrintedExitsOne) {
    write_file(work_ / "answers.txt", "一\n");
    for (const auto& args : {write_args(), std::vector<std::string>{"--list"}}) {
        // Every write to /dev/full fails with ENOSPC, so printing the result fails both for a page
        // and for --list.
        const Outcome result = run(args, {.stdout_redirect = ">/dev/full"});
        const std::string shown = testing::PrintToString(args);
        // A result that cannot be printed exits 1, as a failed write does.
        EXPECT_EQ(result.status, 1) << shown << result.err;
        EXPECT_NE(result.err.find("could not be printed: No space left on device"),
                  std::string::npos)
            << shown << result.err;
        EXPECT_EQ(count(result.err, "\n"), 1u) << shown << result.err;
    }
    // The page itself was written before its path failed to print.
    EXPECT_EQ(read_file(work_ / "page.html"), expected_page({sjis("一")}));
}

// A FIFO, socket or device, also behind links, is never opened (a FIFO would
// block) nor replaced by a file.
TEST_F(PageCli, OnlyARegularFileIsReplaced) {
    write_file(work_ / "answers.txt", "一\n");
    // A FIFO at the output's name. Opening it to write would block until a reader came, hence the
    // hang guard below.
    ASSERT_EQ(::mkfifo((work_ / "fifo.html").c_str(), 0644), 0);
    // Binding a Unix socket to a path leaves a socket file there after the descriptor is closed.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string sock_path = (work_ / "sock.html").native();
    // address was zero-filled, so a path shorter than sun_path keeps a NUL after the copied bytes.
    ASSERT_LT(sock_path.size(), sizeof address.sun_path);
    sock_path.copy(address.sun_path, sock_path.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(sock);
    // to-fifo.html is a relative link to the FIFO. to-sock.html reaches the socket through two
    // links, the second with an absolute target.
    fs::create_symlink("fifo.html", work_ / "to-fifo.html");
    fs::create_symlink("chain.html", work_ / "to-sock.html");
    fs::create_symlink(work_ / "sock.html", work_ / "chain.html");
    std::vector<std::string> targets{"fifo", "sock", "to-fifo", "to-sock"};
    // A device node made here, as /dev/null is: the superuser's own may not be put at risk.
    if (::mknod((work_ / "dev.html").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        targets.push_back("dev");
    }
    const std::set<std::string> before = entries();

    for (const std::string& target : targets) {
        // The guard ends the run if the program ever opened the FIFO for writing.
        const Outcome result = run(write_args("テンプレ2(緑版)", "answers.txt", target),
                                   {.prefix = std::string(kHangGuard)});
        EXPECT_EQ(result.status, 1) << target << result.err;
        // The message names the path as typed, even when a link leads elsewhere.
        EXPECT_NE(result.err.find("cannot create " + (work_ / (target + ".html")).native()),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << result.err;
        EXPECT_EQ(count(result.err, "\n"), 1u) << result.err;
    }
    // No entry is added or replaced, and each special file and link keeps its type.
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(fs::symlink_status(work_ / "fifo.html").type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status(work_ / "sock.html").type(), fs::file_type::socket);
    for (const char* link : {"to-fifo.html", "to-sock.html", "chain.html"}) {
        EXPECT_TRUE(fs::is_symlink(work_ / link)) << link;
    }
    // The device was checked only if mknod made it, which puts "dev" last in the list.
    if (targets.back() == "dev") {
        EXPECT_EQ(fs::symlink_status(work_ / "dev.html").type(), fs::file_type::character);
    }
}

// As writing through the link would: the link stays and its target is created.
TEST_F(PageCli, ADanglingLinkGetsItsTargetCreated) {
    write_file(work_ / "answers.txt", "一\n");
    fs::create_directory(work_ / "pages");
    // A relative link to a file that does not exist yet, inside a folder that does.
    fs::create_symlink("pages/new.html", work_ / "page.html");
    const Outcome result = run(write_args());
    EXPECT_EQ(result.status, 0) << result.err;
    // The printed result is the link's path, not its target's.
    EXPECT_EQ(result.out, (work_ / "page.html").native() + "\n");
    // The link itself stays a link, and the page appears at its target.
    EXPECT_TRUE(fs::is_symlink(work_ / "page.html"));
    EXPECT_EQ(read_file(work_ / "pages/new.html"), expected_page({sjis("一")}));
    // Only the target is created in pages, with no temporary file left there.
    EXPECT_EQ(test::names_in(work_ / "pages"), std::set<std::string>{"new.html"});
}

// The superuser replacing someone's page must not take it from them.
TEST_F(PageCli, AReplacedPageKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file away";
    write_file(work_ / "answers.txt", "一\n");
    write_file(work_ / "page.html", "earlier page");
    // Ids 1234 and 2345 need no user or group of their own. They only have to differ from the
    // superuser's.
    ASSERT_EQ(::chown((work_ / "page.html").c_str(), 1234, 2345), 0);
    ASSERT_EQ(::chmod((work_ / "page.html").c_str(), 0640), 0);
    const Outcome result = run(write_args());
    ASSERT_EQ(result.status, 0) << result.err;
    struct stat info {};
    ASSERT_EQ(::stat((work_ / "page.html").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 2345u);
    // The mask keeps the permission bits and the setuid, setgid and sticky bits, so all of them
    // must match 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // The replaced file holds the new page, yet keeps the earlier file's owner, group and mode.
    EXPECT_EQ(read_file(work_ / "page.html"), expected_page({sjis("一")}));
}

TEST_F(PageCli, ListShowsEveryTitleAndDesign) {
    const Outcome result = run({"--list"});
    EXPECT_EQ(result.status, 0);
    for (const questions::Genre& genre : questions::genres()) {
        // Each genre's name appears, and each title appears indented four spaces and followed by
        // two spaces and the parenthesised folder.
        EXPECT_NE(result.out.find(encoding::to_utf8(genre.name)), std::string::npos);
        for (const std::string& title : genre.titles) {
            EXPECT_NE(result.out.find("    " + encoding::to_utf8(title) + "  ("), std::string::npos)
                << encoding::to_utf8(title);
        }
    }
    for (const writer::Design& design : writer::designs()) {
        // Each design name appears on a line of its own, indented two spaces.
        EXPECT_NE(result.out.find("  " + std::string(design.name) + "\n"), std::string::npos);
    }
}

// Each preview is a whole page in its own design: its style sheet is that design's.
TEST_F(PageCli, PreviewsAreWholePagesInTheirDesigns) {
    // The output folder does not exist beforehand, so --previews must create it, parents included.
    const Outcome result = run({"--previews", "out/tem_mat"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The text from "<STYLE" up to the closing tag, so two pages can be compared by their style
    // sheets alone.
    const auto style_of = [](const std::string& page) {
        const auto start = page.find("<STYLE");
        return page.substr(start, page.find("</STYLE>") - start);
    };
    // The record is left empty apart from its design, since only the style sheet is compared.
    WizardRecord record;
    for (int i = 0; i < writer::kDesignCount; ++i) {
        const writer::Design& design = writer::designs()[i];
        const std::string page = read_file(work_ / "out/tem_mat" / design.preview_file);
        record.design.assign(writer::design_name_sjis(i));
        EXPECT_EQ(style_of(page), style_of(writer::render_page(record))) << design.name;
        // The table family shows its own numbers and cuts each question's lead, so "100." is
        // absent. Every other design shows it once.
        EXPECT_EQ(count(page, "100."), design.family == writer::Family::table ? 0u : 1u)
            << design.name;
        // The page ends with CR LF, as every line written through the text stream does.
        EXPECT_TRUE(page.ends_with("</HTML>\r\n")) << design.name;
        EXPECT_NE(page.find("<br>"), std::string::npos) << design.name;
    }
    // The folder holds exactly one file per design, twelve in all, and nothing else.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(work_ / "out/tem_mat"), fs::directory_iterator()), 12);
}

// A preview is written as every file is: a failure names the file and the reason.
TEST_F(PageCli, APreviewThatCannotBeWrittenExitsOne) {
    // A folder already stands where the preview file 2-1.htm should go.
    fs::create_directories(work_ / "out/2-1.htm");
    const Outcome result = run({"--previews", "out"});
    EXPECT_EQ(result.status, 1);
    // The failure names the file as the command line gave its folder, and stops the run with
    // nothing printed.
    EXPECT_EQ(result.err, "mirevo-page: cannot create out/2-1.htm: Is a directory\n");
    EXPECT_EQ(result.out, "");
}

TEST_F(PageCli, HelpAndVersion) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    // Each of these options must appear somewhere in the help.
    for (std::string_view option :
         {"--set", "--design", "--answers", "--output", "--q-mat", "--list", "--previews",
          "--version", "--encoding", "--import", "--force"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // Help comes first, whatever else is asked.
    const Outcome help_first = run({"--list", "--set", "x", "--help"});
    EXPECT_EQ(help_first.status, 0);
    EXPECT_EQ(help_first.out, help.out);
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // The version line is the program's name, a space and the build's version.
    EXPECT_EQ(version.out, std::string("mirevo-page ") + MIREVO_VERSION + "\n");
}

// The demo set shipped for trying the wizard reads whole: a provider and 100 leads.
// Without --q-mat a set comes from the first folder that holds it: q_mat of
// the current folder, then the user's and the desktop's data folders.
TEST_F(PageCli, SetsAreFoundInTheDataFoldersAndListedWithThem) {
    // Scratch data folders, named to the program through the XDG variables, which std::system's
    // shell inherits.
    const test::ScratchFolder data;
    const test::EnvironmentVariable home("XDG_DATA_HOME", (data / "home").string());
    const test::EnvironmentVariable dirs("XDG_DATA_DIRS", (data / "system").string());
    write_file(work_ / "answers.txt", "");
    // The expected page is built while the set is still in work_/q_mat, since expected_page reads
    // it there.
    const std::string expected = expected_page({});
    fs::create_directories(data / "system/mirevo");
    // The set now sits only in the system data folder, the last place the lookup tries.
    fs::rename(work_ / "q_mat", data / "system/mirevo/q_mat");

    const Outcome written = run(write_args());
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(read_file(work_ / "page.html"), expected);
    const Outcome listed = run({"--list"});
    // --list shows the folder each title's set was found in.
    EXPECT_NE(listed.out.find(std::string(kTitle) + "  (" +
                              (data / "system/mirevo/q_mat").string() + ")\n"),
              std::string::npos)
        << listed.out;
    // A catalogue title with no file in any folder is listed as "(no file)".
    EXPECT_NE(listed.out.find("中学生に１００の質問  (no file)\n"), std::string::npos);

    // With the set gone, writing fails with exit 2.
    fs::remove_all(data / "system");
    const Outcome missing = run(write_args());
    EXPECT_EQ(missing.status, 2);
    // The message names each path the lookup tried, the current folder's q_mat and the user's data
    // folder among them.
    for (const fs::path& folder : {work_ / "q_mat", data / "home/mirevo/q_mat"}) {
        EXPECT_NE(missing.err.find((folder / (std::string(kTitle) + ".txt")).string()),
                  std::string::npos)
            << missing.err;
    }
}

TEST_F(PageCli, TheDemoSetGivesAHundredQuestions) {
    // Empty answers, so the page holds only the set's questions.
    write_file(work_ / "answers.txt", "");
    auto args = write_args("テンプレ4(緑版)");
    // --q-mat points at the demo set that ships in the source tree's data folder.
    args.insert(args.end(), {"--q-mat", std::string(MIREVO_TEST_DATA) + "/../../data/q_mat"});
    const Outcome result = run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string page = read_file(work_ / "page.html");
    for (int i = 1; i <= kQuestionCount; ++i) {
        char lead[32];
        // Each of the 100 leads, from "001." to "100.", must follow the design's t1 opening
        // exactly once.
        std::snprintf(lead, sizeof lead, "<DIV class=\"t1\">\x81\x40%03d.", i);
        EXPECT_EQ(count(page, lead), 1u) << i;
    }
    // The demo set's provider name reaches the page.
    EXPECT_NE(page.find(test::sjis("Mirevo creator サンプル")), std::string::npos);
    EXPECT_GT(count(page, "<br>"), 0u);
}

// --encoding utf-8 is the same page in UTF-8 with its declaration; shift_jis
// (in any case) is the page as it always was.
TEST_F(PageCli, EncodingUtf8WritesThePageInUtf8AndShiftJisStaysByteExact) {
    write_file(work_ / "answers.txt", "絵文字😀\n二つ目\n");
    // The emoji becomes a numeric reference in the Shift-JIS page, and encode_page makes the UTF-8
    // page from those bytes.
    const std::string sjis_page = expected_page({sjis("絵文字&#128512;"), sjis("二つ目")});
    const std::string utf8_page = writer::encode_page(sjis_page, writer::PageEncoding::utf8);
    const struct {
        std::vector<std::string> extra;
        // A reference to one of the two pages above, which outlive the loop.
        const std::string& page;
    } cases[] = {
        {{}, sjis_page},
        {{"--encoding", "shift_jis"}, sjis_page},
        {{"--encoding=Shift_JIS"}, sjis_page},
        {{"--encoding", "utf-8"}, utf8_page},
        {{"--encoding=UTF-8"}, utf8_page},
    };
    for (const auto& c : cases) {
        auto args = write_args();
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Outcome result = run(args);
        const std::string shown = testing::PrintToString(c.extra);
        EXPECT_EQ(result.status, 0) << shown << result.err;
        EXPECT_EQ(result.err, "") << shown;
        EXPECT_EQ(result.out, (work_ / "page.html").native() + "\n") << shown;
        EXPECT_EQ(read_file(work_ / "page.html"), c.page) << shown;
    }
    // The numeric reference is kept in UTF-8 too and not turned back into the emoji.
    EXPECT_NE(utf8_page.find("絵文字&#128512;"), std::string::npos);
}

// An empty set file writes a page as the wizard does, with a warning; a
// folder named like a set file is passed over, and --list says so.
TEST_F(PageCli, EmptySetsAreWarnedAboutAndWhatIsNoFileIsPassedOver) {
    write_file(work_ / "answers.txt", "");
    // The set file exists but is empty.
    write_file(work_ / "q_mat" / (std::string(kTitle) + ".txt"), "");
    Outcome result = run(write_args());
    EXPECT_EQ(result.status, 0) << result.err;
    // The page is still written, with one warning naming the empty set.
    EXPECT_NE(result.err.find("warning: the set " + std::string(kTitle) + " holds no questions"),
              std::string::npos)
        << result.err;

    const test::ScratchFolder data;
    // The user's data folder now lies under this scratch folder, for the runs below.
    const test::EnvironmentVariable data_home("XDG_DATA_HOME", data.path().string());
    fs::remove(work_ / "q_mat" / (std::string(kTitle) + ".txt"));
    // A folder takes the set file's name, so the lookup must skip it and go on to the user's data
    // folder.
    fs::create_directory(work_ / "q_mat" / (std::string(kTitle) + ".txt"));
    fs::create_directories(data / "mirevo/q_mat");
    write_file(data / "mirevo/q_mat" / (std::string(kTitle) + ".txt"),
               sjis("提供者\r\nhttps://example.com/\r\n001.問1\r\n"));
    result = run(write_args());
    EXPECT_EQ(result.status, 0) << result.err;
    // Taking the set from the next folder raises no warning.
    EXPECT_EQ(result.err, "");
    EXPECT_NE(read_file(work_ / "page.html").find(sjis("001.問1")), std::string::npos);
    result = run({"--list"});
    // --list shows the folder used and, under it, the entry that was passed over and why.
    EXPECT_NE(result.out.find(std::string(kTitle) + "  (" + (data / "mirevo/q_mat").string() +
                              ")\n      passed over " +
                              (work_ / "q_mat" / (std::string(kTitle) + ".txt")).string() +
                              ": not a regular file"),
              std::string::npos)
        << result.out;
}

// --- --import ---

// A question list as copied from a web page, UTF-8.
std::vector<std::string> list_lines() {
    // The provider's name, its URL, then 100 questions without leads, as copied from a web page.
    std::vector<std::string> lines = {"提供者", "https://example.com/q/"};
    for (int i = 1; i <= kQuestionCount; ++i) lines.push_back("質問" + std::to_string(i));
    return lines;
}

// Each line followed by `end`, so a test can choose LF or CR LF.
std::string list_text(const std::vector<std::string>& lines, std::string_view end = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + std::string(end);
    return text;
}

// Imports go into the user's set folder under a scratch data folder.
class PageCliImport : public PageCli {
protected:
    fs::path set_file(std::string_view title) const {
        return q_mat_ / (std::string(title) + ".txt");
    }
    // Members are initialised in declaration order, so data_ exists before XDG_DATA_HOME points at
    // it and before q_mat_ is derived from it.
    const test::ScratchFolder data_;
    // Set for the fixture's lifetime, so every run of the test imports into this folder and finds
    // sets there.
    const test::EnvironmentVariable data_home_{"XDG_DATA_HOME", data_.path().string()};
    const fs::path q_mat_ = data_ / "mirevo/q_mat";
};

TEST_F(PageCliImport, WritesTheSetWhereThePageWriterFindsIt) {
    std::vector<std::string> lines = list_lines();
    // Question 5 (index 2 + 4) carries its own lead and a line break as <br>.
    lines[2 + 4] = "005.改行<br>あり";
    // A byte-order mark, CR LF line ends and a trailing empty line, all of which the import must
    // accept.
    const std::string list = "\xEF\xBB\xBF" + list_text(lines, "\r\n") + "\r\n";
    write_file(work_ / "list.txt", list);
    // An emoji in a question makes this list one that is refused.
    write_file(work_ / "bad.txt", "\xEF\xBB\xBF" + list_text({"提供者", "x", "質問😀"}));

    // A refused list creates no folder.
    EXPECT_EQ(run({"--import", "bad.txt", "--set", std::string(kImportTitle)}).status, 2);
    // The refusal comes before any folder is made, so the user's data folder stays as it was.
    EXPECT_FALSE(fs::exists(data_ / "mirevo"));

    const Outcome result = run({"--import", "list.txt", "--set", std::string(kImportTitle)});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, set_file(kImportTitle).native() + "\n");
    // The file written is exactly what the in-process import makes of the same list.
    EXPECT_EQ(read_file(set_file(kImportTitle)), questions::import_set(list).value());
    // The set is the only file in the folder, with no temporary file left.
    EXPECT_EQ(test::names_in(q_mat_), std::set<std::string>{std::string(kImportTitle) + ".txt"});

    write_file(work_ / "answers.txt", "答え\n");
    const Outcome page = run({"--set", std::string(kImportTitle), "--design", "テンプレ2(緑版)",
                              "--answers", "answers.txt", "--output", "page"});
    ASSERT_EQ(page.status, 0) << page.err;
    const std::string written = read_file(work_ / "page.html");
    // The imported set is found by the page writer without --q-mat, and its question keeps the
    // <br>.
    EXPECT_NE(written.find(sjis("005.改行<br>あり")), std::string::npos);
    // Question 100 got its lead "100." during the import.
    EXPECT_NE(written.find(sjis("100.質問100")), std::string::npos);
    EXPECT_NE(written.find(sjis("提供者")), std::string::npos);
}

TEST_F(PageCliImport, ARefusalExitsTwoNamingTheLineAndLeavesTheFolderAsItWas) {
    fs::create_directories(q_mat_);
    // An earlier set of another title, which every refusal below must leave untouched.
    write_file(set_file(kTitle), "earlier set");
    const auto changed = [](const std::function<void(std::vector<std::string>&)>& change) {
        std::vector<std::string> lines = list_lines();
        change(lines);
        return list_text(lines);
    };
    const std::string good = list_text(list_lines());
    const struct {
        const char* name;
        std::string list;
        std::string_view title;
        std::string message;
    } cases[] = {
        {"line 1 too long", changed([](auto& l) { l[0] = std::string(99, 'p'); }), kImportTitle,
         "cannot import list.txt: line 1: "},
        {"99 questions", changed([](auto& l) { l.pop_back(); }), kImportTitle,
         "cannot import list.txt: line 101: "},
        {"101 questions", changed([](auto& l) { l.push_back("質問101"); }), kImportTitle,
         "cannot import list.txt: line 103: "},
        {"a wrong lead", changed([](auto& l) { l[8] = "008.質問7"; }), kImportTitle,
         "cannot import list.txt: line 9: "},
        {"an emoji", changed([](auto& l) { l[6] = "質問😀"; }), kImportTitle,
         "cannot import list.txt: line 7: \"😀\" (U+1F600)"},
        {"an unknown title", good, "存在しない質問", "unknown set title '存在しない質問'"},
        {"an existing file", good, kTitle,
         set_file(kTitle).native() + " exists; --force replaces it"},
    };
    const std::set<std::string> before = entries();
    for (const auto& c : cases) {
        write_file(work_ / "list.txt", c.list);
        const Outcome result = run({"--import", "list.txt", "--set", std::string(c.title)});
        EXPECT_EQ(result.status, 2) << c.name << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << result.err;
        EXPECT_EQ(count(result.err, "\n"), 1u) << c.name << result.err;
        EXPECT_EQ(result.out, "") << c.name;
        // The earlier set is the only file in the folder after each refusal.
        EXPECT_EQ(test::names_in(q_mat_), std::set<std::string>{std::string(kTitle) + ".txt"})
            << c.name;
        EXPECT_EQ(read_file(set_file(kTitle)), "earlier set") << c.name;
    }
    // Nothing was added to the program's own folder either.
    EXPECT_EQ(entries(), (std::set<std::string>{"list.txt", "q_mat"}));
}

// Two imports of different lists into one title at the same moment: exactly
// one makes the set, whole, and the other is told that it exists.
TEST_F(PageCliImport, OfTwoImportsAtOnceExactlyOneWins) {
    std::vector<std::string> other = list_lines();
    // A different provider makes the two imported sets differ, so the winner can be told by its
    // bytes.
    other[0] = "別の提供者";
    write_file(work_ / "a.txt", list_text(list_lines()));
    write_file(work_ / "b.txt", list_text(other));
    const std::string sets[] = {questions::import_set(list_text(list_lines())).value(),
                                questions::import_set(list_text(other)).value()};
    // Both imports start in the background within one shell. Each writes its exit status to a
    // file, and wait joins them.
    std::string command = "cd " + shell_quoted(work_.path().native()) + " && { ";
    for (const char* list : {"a", "b"}) {
        command += "(" + shell_quoted(MIREVO_PAGE_BIN) + " --import " + list + ".txt --set " +
                   shell_quoted(std::string(kImportTitle)) + " >/dev/null 2>" + list +
                   ".err; echo $? >" + list + ".status) & ";
    }
    command += "wait; }";
    // Twenty rounds give the two imports many chances to collide.
    for (int round = 0; round < 20; ++round) {
        // Each round starts with no set, so both imports race to create it.
        fs::remove(set_file(kImportTitle));
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string a = read_file(work_ / "a.status"), b = read_file(work_ / "b.status");
        // Exactly one import succeeds and the other exits 2.
        ASSERT_TRUE((a == "0\n" && b == "2\n") || (a == "2\n" && b == "0\n")) << a << b;
        const std::string loser = read_file(work_ / (a == "2\n" ? "a.err" : "b.err"));
        EXPECT_NE(loser.find("exists; --force replaces it"), std::string::npos) << loser;
        // The file is the winner's set whole, never a mix of the two.
        EXPECT_EQ(read_file(set_file(kImportTitle)), sets[a == "0\n" ? 0 : 1]);
        EXPECT_EQ(test::names_in(q_mat_),
                  std::set<std::string>{std::string(kImportTitle) + ".txt"});
    }
}

// A Shift-JIS list from standard input; the set of the same title in q_mat of
// the current folder, which the lookup reads first, is warned about.
TEST_F(PageCliImport, ForceReplacesAnExistingSet) {
    fs::create_directories(q_mat_);
    write_file(set_file(kTitle), "earlier set");
    const std::string list = list_text(list_lines(), "\r\n");
    // "-" reads the list from standard input, here in Shift-JIS with CR LF line ends.
    const Outcome result =
        run({"--import", "-", "--set", std::string(kTitle), "--force"}, {.input = sjis(list)});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, set_file(kTitle).native() + "\n");
    EXPECT_EQ(read_file(set_file(kTitle)), questions::import_set(list).value());
    EXPECT_EQ(test::names_in(q_mat_), std::set<std::string>{std::string(kTitle) + ".txt"});
    // The fixture's set in work_/q_mat has the same title and is read first, so the imported set
    // would not be used. That earns a warning.
    EXPECT_NE(result.err.find("warning: the set lookup reads " +
                              (work_ / "q_mat" / (std::string(kTitle) + ".txt")).native()),
              std::string::npos)
        << result.err;
    // That warning is the only line on standard error.
    EXPECT_EQ(count(result.err, "\n"), 1u) << result.err;
}

}  // namespace
}  // namespace mirevo
