// Answers given as text: split into lines and put into the record.

#include "record/answers_text.h"
#include "record/answer_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/support.h"

namespace mirevo {
namespace {

using test::sjis;

std::string lines_of(int count, std::string_view text, std::string_view end = "\n") {
    std::string all;
    for (int i = 0; i < count; ++i) all += std::string(text) + std::string(end);
    return all;
}

TEST(AnswersText, LinesLoseTheirEndsAndTheByteOrderMark) {
    const struct {
        std::string text;
        std::vector<std::string> answers;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\r\nc", {"a", "", "c"}},
        {"a\rb\r\n", {"a\rb"}},  // a CR that ends no line stays
        {"\xEF\xBB\xBF"
         "a\n\xEF\xBB\xBF"
         "b\n",
         {"a",
          "\xEF\xBB\xBF"
          "b"}},
        {"\xEF\xBB\xBF\n", {""}},
    };
    for (const auto& c : cases) {
        const AnswerLines lines = split_answer_lines(c.text);
        EXPECT_EQ(lines.answers, c.answers) << testing::PrintToString(c.text);
        EXPECT_EQ(lines.longer, std::vector<bool>(c.answers.size(), false));
        EXPECT_FALSE(lines.text_after);
    }
}

// A line beyond the kept length keeps its beginning and is marked, and the
// lines after it are whole.
TEST(AnswersText, ALongLineKeepsItsBeginningAndIsMarked) {
    const std::string kept(kKeptLineBytes, 'x');
    const AnswerLines lines = split_answer_lines(kept + "\nyy" + kept + "\r\nz\r\n");
    EXPECT_EQ(lines.answers, (std::vector<std::string>{kept, "yy" + kept.substr(2), "z"}));
    EXPECT_EQ(lines.longer, (std::vector<bool>{false, true, false}));
}

// Only a line after the 100th that holds text is reported; every line is counted.
TEST(AnswersText, LinesAfterTheHundredthAreCountedNotKept) {
    const struct {
        std::string after;
        std::size_t line_count;
        bool text_after;
    } cases[] = {
        {"", 100, false},  {"\n\r\n\n", 103, false}, {"\n \n", 102, true},
        {"\r", 101, true}, {"after", 101, true},
    };
    for (const auto& c : cases) {
        const AnswerLines lines = split_answer_lines(lines_of(100, "a", "\r\n") + c.after);
        EXPECT_EQ(lines.answers, std::vector<std::string>(100, "a"));
        EXPECT_EQ(lines.line_count, c.line_count) << testing::PrintToString(c.after);
        EXPECT_EQ(lines.text_after, c.text_after) << testing::PrintToString(c.after);
    }
}

// Text arriving in pieces of any size, cut inside a CR LF, the byte-order mark
// or a long line, splits as the whole text does.
TEST(AnswersText, PiecesSplitAsTheWholeText) {
    const std::string text =
        "\xEF\xBB\xBF"
        "一\r\n" +
        std::string(kKeptLineBytes + 7, 'x') + "\r\n\r\n" + lines_of(100, "z", "\r\n") + "last";
    const AnswerLines whole = split_answer_lines(text);
    ASSERT_TRUE(whole.text_after);
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{4095}}) {
        AnswerLineSplitter splitter;
        for (std::size_t at = 0; at < text.size(); at += size) {
            splitter.feed(std::string_view(text).substr(at, size));
        }
        const AnswerLines pieces = splitter.finish();
        EXPECT_EQ(pieces.answers, whole.answers) << size;
        EXPECT_EQ(pieces.longer, whole.longer) << size;
        EXPECT_EQ(pieces.line_count, whole.line_count) << size;
        EXPECT_EQ(pieces.text_after, whole.text_after) << size;
    }
}

TEST(AnswersText, FillConvertsCutsAndWarnsByAnswerNumber) {
    std::string long_answer;
    for (int i = 0; i < 500; ++i) long_answer += "あ";  // 1000 bytes in Shift-JIS
    const struct {
        std::string line;
        bool longer;
        std::string stored;
        std::string warning;  // empty: none
    } cases[] = {
        // <br>, the line's only way to write a line break, is the wizard's CR LF.
        {"一つ目<br>二つ目<br>", false, sjis("一つ目\r\n二つ目\r\n"), ""},
        {"<BR> and <br/> are markup", false, "<BR> and <br/> are markup", ""},
        {"絵文字😀", false, sjis("絵文字&#128512;"), ""},
        {long_answer, false, sjis(long_answer.substr(0, 499 * 3)),
         "answer 1 is longer than 999 bytes in Shift-JIS and was cut to 998 bytes"},
        {std::string("a\0b", 3), false, "a", "answer 1 holds a NUL byte and was cut to 1 byte"},
        {std::string("前\0後", 7), false, sjis("前"),
         "answer 1 holds a NUL byte and was cut to 2 bytes"},
        // A line cut by the splitter is over the limit even when what it kept is not.
        {"short", true, "short",
         "answer 1 is longer than 999 bytes in Shift-JIS and was cut to 5 bytes"},
        {std::string("a\0b", 3), true, "a", "answer 1 holds a NUL byte and was cut to 1 byte"},
    };
    for (const auto& c : cases) {
        WizardRecord record;
        const std::vector<std::string> warnings =
            fill_answers(record, {.answers = {c.line}, .longer = {c.longer}, .line_count = 1});
        const std::string shown = testing::PrintToString(c.line);
        EXPECT_EQ(record.answers[1].view(), c.stored) << shown;
        EXPECT_EQ(warnings, c.warning.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{c.warning})
            << shown;
    }
}

// The line as typed stays beside its Shift-JIS where that would give back
// other characters (〜 as ～), its <br> as the typed line break.
TEST(AnswersText, FillKeepsWhatWasTyped) {
    WizardRecord record;
    record.typed_answers[3] = "left from an earlier pass";
    fill_answers(record, split_answer_lines("波〜<br>線\n😀\n\n"));
    EXPECT_EQ(record.answers[1].view(), sjis("波～\r\n線"));
    EXPECT_EQ(typed_answer(record, 1), "波〜\n線");
    EXPECT_EQ(typed_answer(record, 2), "😀");
    EXPECT_EQ(record.typed_answers[2], "");  // its bytes give it back
    EXPECT_EQ(record.typed_answers[3], "");
}

TEST(AnswersText, FillKeepsEveryAnswerInItsSlotAndWarnsOfTextAfter) {
    const AnswerLines lines = split_answer_lines("一\n\n" + std::string(2000, 'x') + "\n" +
                                                 lines_of(96, "z") + "last\nafter\n");
    WizardRecord record;
    record.answers[2].assign("earlier");
    const std::vector<std::string> warnings = fill_answers(record, lines);
    EXPECT_EQ(record.answers[1].view(), sjis("一"));
    EXPECT_EQ(record.answers[2].view(), "");
    EXPECT_EQ(record.answers[3].view(), std::string(999, 'x'));
    EXPECT_EQ(record.answers[99].view(), "z");
    EXPECT_EQ(record.answers[100].view(), "last");
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "answer 3 is longer than 999 bytes in Shift-JIS and was cut to 999 bytes",
                  "the answers file has 101 lines; lines after the 100th are ignored"}));
}

}  // namespace
}  // namespace mirevo
