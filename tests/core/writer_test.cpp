// The page writer's bytes: prepared texts, the twelve designs against pages
// written out independently (tests/data/pages), and the rows each colourway
// changes.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "writer/designs.h"
#include "writer/page_render.h"
#include "writer_fixture.h"

namespace mirevo {
namespace {

using test::count;
using test::sjis;

// Names the first differing line, which a plain byte comparison of two pages
// would bury.
testing::AssertionResult same_page(const std::string& actual, const std::string& expected) {
    // Equal pages succeed at once; otherwise the loop below leaves `at` at the first differing
    // byte, or at the shorter page's size when one page is a prefix of the other.
    if (actual == expected) return testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    const std::size_t line = count(std::string_view(expected).substr(0, at), "\n") + 1;
    // Searching back from the byte before `at` means a difference just after an LF starts its
    // excerpt at that new line rather than at the one before it.
    const std::size_t start = expected.rfind('\n', at == 0 ? 0 : at - 1);
    // With no LF before the difference it lies on the first line, so the excerpt starts at byte 0.
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    // Both excerpts are taken from the same offset, at most 80 bytes each, and PrintToString
    // escapes them so CRs and Shift_JIS bytes stay visible.
    return testing::AssertionFailure()
           << "pages differ at line " << line << " (byte " << at
           << ")\n  expected: " << testing::PrintToString(expected.substr(from, 80))
           << "\n  actual:   " << testing::PrintToString(actual.substr(from, 80));
}

// --- designs ---

using Rows = std::vector<std::pair<std::string, std::string>>;

// Every design in list order, with the stored page of its family's first
// colourway (tests/data/pages), the rows its own colourway changes in that page,
// and its page's line count when no text holds a line end.
struct DesignCase {
    // The name is written as a UTF-8 literal and compared with the design's name as given; its
    // Shift_JIS form is checked separately.
    std::string_view name, preview;
    writer::Family family;
    // The colourway's index within its family, 0 to 2 in these cases.
    int colourway;
    // A stored page's name without its extension, which expected_page completes to a path under
    // pages.
    std::string_view reference;
    // Each pair replaces every occurrence of its first text with its second, in list order, each
    // pair working on the previous pair's result.
    Rows rows;
    // Equal to the page's count of CR LF pairs for a record whose texts hold no line end.
    std::size_t lines;
};

// A function-local static built on the first call, so every test shares one vector in designs()
// order.
const std::vector<DesignCase>& design_cases() {
    using writer::Family;
    // Besides their colours, Doz2 and Ver3 drop the Ver1 page's stray CR and its width row.
    const Rows table_common = {
        {".title{\r\r\n", ".title{\r\n"},
        {".new{\r\n  width : 20px;\r\n", ".new{\r\n"},
    };
    // The rows are taken by value and the two shared rows are inserted at the front, so they are
    // applied before the colour rows.
    const auto table_rows = [&](Rows rows) {
        rows.insert(rows.begin(), table_common.begin(), table_common.end());
        return rows;
    };
    // The lambda holds table_common by reference but only runs while this static is being
    // initialised, while table_common still exists.
    static const std::vector<DesignCase> cases = {
        {"テンプレ1(Ver1)", "1-1.htm", Family::table, 0, "table_ver1", {}, 858},
        {"テンプレ1(Doz2)", "1-2.htm", Family::table, 1, "table_ver1",
         table_rows({
             {"  background : #d8d0b8;\r\n", "  background : #d8d0c8;\r\n"},
             {"  color : #500000;\r\n", "  color : #402840;\r\n"},
             {"  color : #d8d0b8;\r\n", "  color : #d8d0c8;\r\n"},
             {"  background : #af6050;\r\n", "  background : #808080;\r\n"},
             {"A{\r\n  color : #556b2f;\r\n", "A{\r\n  color : #402840;\r\n"},
             {"  color : #af6050;\r\n", "  color : #786058;\r\n"},
             {".s{\r\n  color : #556b2f;\r\n", ".s{\r\n  color : #402840;\r\n"},
             {R"(bgcolor="#500000" width="70%")", R"(bgcolor="#402840" width="70%")"},
             {R"(<TD bgcolor="#d8d0b8")", R"(<TD bgcolor="#d8d0c8")"},
         }),
         857},
        {"テンプレ1(Ver3)", "1-3.htm", Family::table, 2, "table_ver1",
         table_rows({
             {"  background : #d8d0b8;\r\n", "  background : #97b592;\r\n"},
             {"  color : #500000;\r\n", "  color : #406b2c;\r\n"},
             {"  color : #d8d0b8;\r\n", "  color : #97b592;\r\n"},
             {"  background : #af6050;\r\n", "  background : #ffffcf;\r\n"},
             {"A{\r\n  color : #556b2f;\r\n", "A{\r\n  color : #406b2c;\r\n"},
             {"  color : #af6050;\r\n", "  color : #766f2e;\r\n"},
             {".s{\r\n  color : #556b2f;\r\n", ".s{\r\n  color : #d6ffd0;\r\n"},
             {"<BODY><CENTER><BR>\r\n", "<BODY><CENTER><BR>\r\n<BR>\r\n<BR>\r\n<BR>\r\n"},
             {R"(bgcolor="#500000" width="70%")", R"(bgcolor="#d6ffd0" width="70%")"},
             {R"(" target="_blank"><FONT color="#d8d0b8" size="-2">)", R"(" target="_blank">)"},
             {"</FONT></A></FONT></TD>", "</A></FONT></TD>"},
             {R"(<TD bgcolor="#d8d0b8")", R"(<TD bgcolor="#97b592")"},
         }),
         860},
        {"テンプレ2(青版)", "2-1.htm", Family::framed, 0, "framed_blue", {}, 254},
        {"テンプレ2(緑版)",
         "2-2.htm",
         Family::framed,
         1,
         "framed_blue",
         {{"  background-color : #e6eaee;\r\n", ""}, {"#004080", "#408080"}},
         253},
        {"テンプレ2(灰版)",
         "2-3.htm",
         Family::framed,
         2,
         "framed_blue",
         {{"  background-color : #e6eaee;\r\n", "  background-color : #f4f4f4;\r\n"},
          {"#004080", "#666666"}},
         254},
        {"テンプレ3(青版)", "3-1.htm", Family::star, 0, "star_blue", {}, 240},
        {"テンプレ3(緑版)", "3-2.htm", Family::star, 1, "star_blue", {{"#0080c0", "#009999"}}, 240},
        {"テンプレ3(灰版)", "3-3.htm", Family::star, 2, "star_blue", {{"#0080c0", "gray"}}, 240},
        // Template 4 lists green first.
        {"テンプレ4(緑版)", "4-1.htm", Family::rule, 0, "rule_green", {}, 239},
        {"テンプレ4(青版)",
         "4-2.htm",
         Family::rule,
         1,
         "rule_green",
         {{"#009900", "#0080c0"}},
         239},
        {"テンプレ4(灰版)", "4-3.htm", Family::rule, 2, "rule_green", {{"#009900", "gray"}}, 239},
    };
    return cases;
}

TEST(Designs, ListOrderNamesFilesAndColourways) {
    // ASSERT stops here on a size mismatch, so the indexing below stays within both lists.
    ASSERT_EQ(design_cases().size(), std::size_t{writer::kDesignCount});
    for (int i = 0; i < writer::kDesignCount; ++i) {
        const DesignCase& c = design_cases()[i];
        const writer::Design& design = writer::designs()[i];
        EXPECT_EQ(design.name, c.name) << i;
        EXPECT_EQ(design.preview_file, c.preview) << i;
        EXPECT_EQ(design.family, c.family) << i;
        EXPECT_EQ(design.colourway, c.colourway) << i;
        EXPECT_EQ(writer::design_name_sjis(i), sjis(c.name)) << i;
        // Every name is 15 Shift_JIS bytes: "テンプレ1(Ver1)" is four 2-byte kana plus 7 ASCII bytes,
        // and "テンプレ2(青版)" is 8 + 2 + 4 + 1.
        EXPECT_EQ(writer::design_name_sjis(i).size(), 15u) << i;
        // find_design returns a pointer into designs(), so the element's address is compared, not
        // its contents.
        EXPECT_EQ(writer::find_design(writer::design_name_sjis(i)), &design) << i;
    }
    // Lookup matches the whole byte string exactly: empty, a bare prefix and a trailing space all
    // find nothing.
    EXPECT_EQ(writer::find_design(""), nullptr);
    EXPECT_EQ(writer::find_design(sjis("テンプレ1")), nullptr);
    EXPECT_EQ(writer::find_design(writer::design_name_sjis(0) + " "), nullptr);
}

// --- prepared texts ---

TEST(PrepareTexts, QuestionsLoseTheirLeadAndEscapesBecomeBreaks) {
    // hp_q drops the first four bytes and then turns each backslash-r-backslash-n escape into
    // <br>, while hp_q_a keeps those bytes; a text of four bytes or fewer leaves hp_q empty.
    const struct {
        std::string question, hp_q, hp_q_a;
    } cases[] = {
        {"abcdefg\n", "efg\n", "abcdefg\n"},
        {"abcd", "", "abcd"},
        {"abc", "", "abc"},
        {"", "", ""},
        // The cut counts bytes: a lead byte in fourth place leaves its trail byte.
        {"abc\x82\xa0xyz", "\xa0xyz", "abc\x82\xa0xyz"},
        {"001.a\\r\\nb\\r\\nc\n", "a<br>b<br>c\n", "001.a<br>b<br>c\n"},
        // An escape within the lead is cut first, whole or in part.
        {"\\r\\nabc\n", "abc\n", "<br>abc\n"},
        {"ab\\r\\nX\n", "\\nX\n", "ab<br>X\n"},
        // 0x5C as the trail byte of "ソ" starts no escape.
        {"001.\x83\x5cr\\n", "\x83\x5cr\\n", "001.\x83\x5cr\\n"},
        {"001.<b>&amp;</b>", "<b>&amp;</b>", "001.<b>&amp;</b>"},
    };
    // Case i fills question i + 1, because the prepared arrays share the record's numbering from
    // 1.
    WizardRecord record;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        record.questions[i + 1].assign(cases[i].question);
    const writer::PreparedTexts texts = writer::prepare_texts(record);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(texts.hp_q[i + 1], cases[i].hp_q) << testing::PrintToString(cases[i].question);
        EXPECT_EQ(texts.hp_q_a[i + 1], cases[i].hp_q_a)
            << testing::PrintToString(cases[i].question);
    }
}

TEST(PrepareTexts, AnswersTurnOnlyCrLfIntoBreaks) {
    // Only a CR LF pair becomes <br>: in "\r\r\n\n" the first CR stands alone, the next two bytes
    // form the pair, and the final LF stands alone.
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb\r\nc", "a<br>b<br>c"},
        {"a\rb\nc", "a\rb\nc"},
        {"\r\r\n\n", "\r<br>\n"},
        {"x\\r\\n", "x\\r\\n"},  // the question escape means nothing in an answer
        {"", ""},
    };
    WizardRecord record;
    for (std::size_t i = 0; i < std::size(cases); ++i) record.answers[i + 1].assign(cases[i].first);
    const writer::PreparedTexts texts = writer::prepare_texts(record);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(texts.ans[i + 1], cases[i].second) << testing::PrintToString(cases[i].first);
    }
    // Slot 0 of each prepared array stays empty, since numbering starts at 1.
    EXPECT_TRUE(texts.ans[0].empty() && texts.hp_q[0].empty() && texts.hp_q_a[0].empty());
}

// --- whole pages ---

// Each design's page is its family's stored page with its colourway's rows
// replaced; the first colourway of each family replaces nothing.
TEST(Pages, EveryDesignIsItsFamilysPageWithItsColourwayRows) {
    for (int i = 0; i < writer::kDesignCount; ++i) {
        const DesignCase& c = design_cases()[i];
        std::string expected = test::expected_page(c.reference);
        // A reference that reads as empty stops this design here instead of failing every row
        // check that follows.
        ASSERT_FALSE(expected.empty()) << c.reference;
        for (const auto& [from, to] : c.rows) {
            // Every row must occur at least once, so a row that no longer matches its reference
            // fails rather than quietly changing nothing.
            ASSERT_GT(count(expected, from), 0u) << c.reference << ": " << from;
            std::string replaced;
            std::size_t start = 0;
            // Replace-all copies the text between matches and then `to`, resuming after the match
            // so replaced text is not searched again; "a#004080b#004080" with ("#004080",
            // "#408080") becomes "a#408080b#408080".
            for (std::size_t at = expected.find(from); at != std::string::npos;
                 at = expected.find(from, start)) {
                replaced.append(expected, start, at - start).append(to);
                start = at + from.size();
            }
            // The tail after the last match is appended, and the result becomes the input for the
            // next row.
            expected = replaced.append(expected, start);
        }
        EXPECT_TRUE(
            same_page(writer::render_page(test::with_design(test::fixture_record(), i)), expected))
            << c.name;
    }
}

// A record whose texts hold no line end: the page's line count is its row count.
TEST(Pages, LineCountsWithoutLineEndsInTheTexts) {
    WizardRecord record;
    record.set_name = sjis("題");
    record.provider_name.assign("name");
    record.provider_url.assign("https://example.com/");
    for (int i = 1; i <= kQuestionCount; ++i) {
        // "001." is exactly the four-byte lead the questions lose, leaving "q" in hp_q.
        record.questions[i].assign("001.q");
        record.answers[i].assign("a");
    }
    for (int i = 0; i < writer::kDesignCount; ++i) {
        const std::size_t lines = design_cases()[i].lines;
        const std::string page = writer::render_page(test::with_design(record, i));
        EXPECT_EQ(count(page, "\n"), lines) << writer::designs()[i].name;
        // Equal LF and CR LF counts mean every LF the page writes is preceded by a CR.
        EXPECT_EQ(count(page, "\r\n"), lines) << writer::designs()[i].name;
        // Only Ver1 holds a CR of its own: `.title{` CR CR LF.
        const std::size_t stray = i == 0 ? 1 : 0;
        EXPECT_EQ(count(page, "\r"), lines + stray) << writer::designs()[i].name;
        EXPECT_EQ(count(page, ".title{\r\r\n"), stray);
        // ends_with needs C++20.
        EXPECT_TRUE(page.ends_with("</HTML>\r\n")) << writer::designs()[i].name;
    }
}

TEST(Pages, FixedBytesOfTheJapaneseLiterals) {
    const WizardRecord record = test::fixture_record();
    const std::string provider_link(
        "\x3C\x46\x4F\x4E\x54\x20\x73\x69\x7A\x65\x3D\x22\x2D\x32\x22\x3E\x81\x40\x81\x40\x94\x7A"
        "\x95\x7A\x8C\xB3\x81\xCB\x3C\x41\x20\x68\x72\x65\x66\x3D\x22");
    const std::string credit = "<DIV align=\"right\">[ \x92\xF1\x8B\x9F : <A href=\"";
    const std::string star =
        "<DIV class=\"t1\">\x81\x40<FONT color=\"#009999\">\x81\x9A </FONT>001.";
    const std::string rule =
        "<DIV class=\"t1\">\x81\x40"
        "001.";
    for (int i = 0; i < writer::kDesignCount; ++i) {
        const std::string page = writer::render_page(test::with_design(record, i));
        const writer::Family family = writer::designs()[i].family;
        // The table family alone writes the provider link, and every other family writes the
        // credit line instead.
        EXPECT_EQ(count(page, provider_link), family == writer::Family::table ? 1u : 0u) << i;
        EXPECT_EQ(count(page, credit), family == writer::Family::table ? 0u : 1u) << i;
    }
    // Index 7 is the star family's second colourway, whose colour row swaps #0080c0 for #009999,
    // the colour in this literal.
    EXPECT_EQ(count(writer::render_page(test::with_design(record, 7)), star), 1u);
    // Index 9 is the rule family's first design.
    EXPECT_EQ(count(writer::render_page(test::with_design(record, 9)), rule), 1u);
}

// Only the framed family closes its column with t3, and only at question 100.
TEST(Pages, LastFramedAnswerTakesT3) {
    const WizardRecord record = test::fixture_record();
    for (int i = 0; i < writer::kDesignCount; ++i) {
        const std::string page = writer::render_page(test::with_design(record, i));
        if (writer::designs()[i].family != writer::Family::framed) {
            EXPECT_EQ(count(page, "t3"), 0u) << i;
            continue;
        }
        // Only t2 and t3 are counted, so the check holds for any colourway of the framed family.
        EXPECT_EQ(count(page, R"(<DIV class="t2">)"), 99u);
        EXPECT_EQ(count(page, R"(<DIV class="t3">)"), 1u);
        // The exact bytes pin the order: question 100's text and CR LF, the closing DIV, then the
        // t3 DIV holding answer 100.
        EXPECT_EQ(count(page, sjis("100.質問100\r\n</DIV>\r\n<DIV class=\"t3\">答100</DIV>\r\n")),
                  1u);
    }
}

TEST(Pages, AnUnknownDesignWritesTheHeadOnly) {
    WizardRecord record = test::fixture_record();
    // The head ends with the STYLE opening line; the set name's markup is written into TITLE
    // unchanged.
    const std::string head = sjis("<HTML>\r\n<HEAD>\r\n<TITLE><i>見本</i>の質問</TITLE>\r\n") +
                             "<STYLE type=\"text/css\">\r\n";
    for (const std::string& design :
         {std::string(), sjis("テンプレ5(赤版)"), sjis("テンプレ1"), sjis("テンプレ1(ver1)")}) {
        // The same record is reused and only its design changes on each pass.
        record.design.assign(design);
        EXPECT_EQ(writer::render_page(record), head) << testing::PrintToString(design);
    }
}

}  // namespace
}  // namespace mirevo
