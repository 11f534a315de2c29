// The answers as text to paste: plain text reads as the answers show, and
// Markdown renders (with the CommonMark reference library) to the same text,
// with bold, italics and links kept and nothing else read as markup.

#include <cmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "html/sanitizer.h"
#include "record/answer_form.h"
#include "share/share_text.h"
#include "support/support.h"
#include "writer_fixture.h"

namespace {

using namespace mirevo;
using share::Format;

struct Case {
    const char* answer;       // as typed (UTF-8)
    const char* text;         // the answer in the text format, after "A. "
    const char* markup = "";  // what the Markdown's HTML must hold besides
};

const Case kCases[] = {
    {"<b>太字</b>と<i>斜体</i>", "太字と斜体", "<strong>太字</strong>"},
    {"<em>it</em> &amp; <strong>bold</strong>", "it & bold", "<em>it</em>"},
    {"一行目\r\n二行目<br>三行目", "一行目\n二行目\n三行目", "<br />"},
    {"&lt;script&gt; &#128512; &hearts;", "<script> 😀 ♥"},
    {"<script>alert(1)</script>残る", "残る"},
    {"<a href=\"https://example.com/a_(b)\">リンク</a>", "リンク",
     "<a href=\"https://example.com/a_%28b%29\">"},
    {"# 見出しではない\r\n- 箇条書きでもない\r\n1. 番号でもない",
     "# 見出しではない\n- 箇条書きでもない\n1. 番号でもない"},
    {"*星* _下線_ `コード` [括弧](x) \\ | > ~", "*星* _下線_ `コード` [括弧](x) \\ | > ~"},
    {"は<b>「引用」</b>です", "は「引用」です"},  // bold CommonMark cannot read here: text kept
    {"    四つの空白", "    四つの空白"},
    {"", ""},
};

WizardRecord record_with(const std::vector<std::string>& answers) {
    WizardRecord record = test::fixture_record();
    for (int i = 1; i <= kQuestionCount; ++i) {
        record.answers[i].assign(i <= int(answers.size()) ? test::sjis(answers[i - 1]) : "",
                                 kAnswerLimit);
    }
    return record;
}

std::string commonmark_html(const std::string& markdown) {
    std::unique_ptr<char, decltype(&std::free)> html(
        cmark_markdown_to_html(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT), &std::free);
    return html.get();
}

// The lines of `text` that hold more than white space, each trimmed.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        line.erase(0, line.find_first_not_of(" \t"));
        line.erase(line.find_last_not_of(" \t") + 1);
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

TEST(ShareText, TextShowsTheAnswersAsTheyRead) {
    std::vector<std::string> answers;
    for (const Case& c : kCases) answers.push_back(c.answer);
    const WizardRecord record = record_with(answers);
    const std::string text = share::share_text(record, Format::text);
    EXPECT_TRUE(
        text.starts_with("<i>見本</i>の質問\n\nQ001. 質問1\nA. 太字と斜体\n\nQ002. 改行\nあり\n"))
        << text.substr(0, 200);
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        char question[16];
        std::snprintf(question, sizeof question, "Q%03zu. ", i + 1);
        const std::size_t at = text.find(question);
        ASSERT_NE(at, std::string::npos) << question;
        const std::size_t answer = text.find("\nA.", at) + 1;
        const std::string expected = std::string(kCases[i].text).empty()
                                         ? "A.\n"
                                         : "A. " + std::string(kCases[i].text) + "\n";
        EXPECT_EQ(text.substr(answer, expected.size()), expected) << kCases[i].answer;
    }
    EXPECT_TRUE(text.ends_with("Q100. 質問100\nA.\n"));
}

TEST(ShareText, MarkdownRendersToTheSameTextWithItsMarkup) {
    for (const Case& c : kCases) {
        WizardRecord record = record_with({c.answer});
        // A heading is one line: a question's line break is a space there.
        record.questions[2].assign(test::sjis("002.一行の質問"));
        const std::string markdown = share::share_text(record, Format::markdown, {1, 2});
        const std::string html = commonmark_html(markdown);
        const std::string text = share::share_text(record, Format::text, {1, 2});
        EXPECT_EQ(lines_of(html::to_text(html)), lines_of(text)) << c.answer << "\n" << markdown;
        EXPECT_NE(html.find(c.markup), std::string::npos) << c.answer << "\n" << html;
        EXPECT_NE(html.find("<h2>"), std::string::npos);
        EXPECT_EQ(test::count(html, "<h3>"), 2u) << markdown;
    }
}

TEST(ShareText, OnlyTheChosenQuestionsInTheirOrder) {
    const WizardRecord record = record_with({"一", "二", "三"});
    EXPECT_EQ(share::share_text(record, Format::text, {3, 1}),
              "<i>見本</i>の質問\n\nQ003. 質問3\nA. 三\n\nQ001. 質問1\nA. 一\n");
    EXPECT_EQ(share::share_text(record, Format::markdown, {1}),
              "## \\<i\\>見本\\<\\/i\\>の質問\n\n### Q001\\. 質問1\n\nA. 一\n");
}

}  // namespace

// What the user typed comes back as typed, not as Shift-JIS reads it back.
TEST(ShareText, TheAnswersAsTyped) {
    WizardRecord record = record_with({});
    set_answer(record, 1, "波〜‖−¢£¬");
    for (const Format format : {Format::text, Format::markdown}) {
        const std::string shared = share::share_text(record, format, {1});
        EXPECT_NE(shared.find("A. 波〜‖−¢£¬\n"), std::string::npos) << shared;
    }
}
