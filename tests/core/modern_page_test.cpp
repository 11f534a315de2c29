// The modern edition of the page: its palettes, its structure as a browser
// parses it whatever the answers hold, and the record it embeds.

#include <gtest/gtest.h>
#include <gumbo.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "record/answer_form.h"
#include "support/support.h"
#include "text/encoding.h"
#include "writer/colourways.h"
#include "writer/designs.h"
#include "writer/modern/colour.h"
#include "writer/modern/modern_page.h"
#include "writer/modern/page_edition.h"
#include "writer/modern/palette.h"
#include "writer/modern/record_json.h"
#include "writer/page_encoding.h"
#include "writer/page_render.h"
#include "writer_fixture.h"

namespace {

using namespace mirevo;
using namespace mirevo::writer;

// --- colours ---

TEST(Colour, ReadableTextMovesTheLeastThatReachesTheMinimum) {
    // Each text colour is paired with the background it must become readable on.
    const struct {
        const char* text;
        const char* back;
    } cases[] = {
        {"#500000", "#d8d0b8"},  // already readable: unchanged
        {"#d6ffd0", "#97b592"},  // pale on mid green: only darker reaches
        {"#666666", "#e6eaee"}, {"#808080", "#ffffff"},
        {"#004080", "#001020"},  // dark on dark: lighter
    };
    // The moved colour must always reach kTextContrast. If the text was already readable it must
    // come back unchanged. Otherwise it must stop less than 0.2 above the minimum.
    for (const auto& c : cases) {
        const Colour text = parse_colour(c.text), back = parse_colour(c.back);
        const Colour moved = readable_on(text, back);
        EXPECT_GE(contrast(moved, back), kTextContrast) << c.text << " on " << c.back;
        if (contrast(text, back) >= kTextContrast) {
            EXPECT_EQ(moved, text) << c.text;
        } else {
            // Moved just far enough: no further than a small step past the minimum.
            EXPECT_LT(contrast(moved, back), kTextContrast + 0.2) << c.text << " on " << c.back;
        }
    }
    // Pins the scale: black on white is 21. parse_colour also takes the names "white" and "gray",
    // and hex gives back "#rrggbb".
    EXPECT_NEAR(contrast(parse_colour("#000000"), parse_colour("white")), 21.0, 1e-9);
    EXPECT_EQ(hex(parse_colour("gray")), "#808080");
    // A five-digit hex colour is rejected with an exception, not read as some colour.
    EXPECT_THROW(parse_colour("#12345"), std::invalid_argument);
}

// readable_pair may move either colour. text_kept says whether the text must come through as it
// was.
TEST(Colour, LightTextKeepsItsColourOnADarkerBackground) {
    const struct {
        const char* text;
        const char* back;
        bool text_kept;
    } cases[] = {
        {"#e9e9e9", "#408080", true},   // the green frame's bar: white stays white
        {"#d6ffd0", "#97b592", true},   // pale on mid green
        {"#406b2c", "#97b592", false},  // dark on mid green: the text darkens
        {"#500000", "#d8d0b8", true},   // already readable
    };
    for (const auto& c : cases) {
        // Pair takes the background first, then the text.
        const Pair in{parse_colour(c.back), parse_colour(c.text)};
        const Pair out = readable_pair(in);
        EXPECT_GE(contrast(out.text, out.back), kTextContrast) << c.text << " on " << c.back;
        // Light text on a mid background keeps its colour and the background moves instead. Dark
        // text on the same background moves itself.
        EXPECT_EQ(out.text == in.text, c.text_kept) << c.text << " on " << c.back;
        // Only one side moves: when the text changes, the background must stay as it was.
        if (!c.text_kept) {
            EXPECT_EQ(out.back, in.back) << c.text;
        }
    }
    // Darkened no further than it takes: the teal of the green frame stays teal.
    const Pair teal = readable_pair({parse_colour("#408080"), parse_colour("#e9e9e9")});
    EXPECT_LT(contrast(teal.text, teal.back), kTextContrast + 0.2);
    EXPECT_GT(teal.back.g, 0x60);
    EXPECT_EQ(teal.back.g, teal.back.b);
}

// Every design is checked in both its light and its dark palette.
TEST(Palette, EveryTextOfEveryDesignIsReadableWithRoomInLightAndDark) {
    for (const Design& design : designs()) {
        for (const bool dark : {false, true}) {
            const Palette p = dark ? dark_palette(design) : light_palette(design);
            const std::string where = std::string(design.name) + (dark ? " dark" : " light");
            // Each of the six text/background pairs must reach kTextContrast.
            for (const Pair* pair : {&p.page, &p.title, &p.question, &p.number, &p.label, &p.chip})
                EXPECT_GE(contrast(pair->text, pair->back), kTextContrast) << where;
            // Answer text needs the higher kAnswerContrast, which is pinned below at 7.0 or more.
            EXPECT_GE(contrast(p.answer.text, p.answer.back), kAnswerContrast) << where;
            // Links are checked against both the answer and the page background, as both can lie
            // behind one. The mark is checked on the question's background and muted text on the
            // answer's.
            EXPECT_GE(contrast(p.link, p.answer.back), kTextContrast) << where;
            EXPECT_GE(contrast(p.link, p.page.back), kTextContrast) << where;
            EXPECT_GE(contrast(p.mark, p.question.back), kTextContrast) << where;
            EXPECT_GE(contrast(p.muted, p.answer.back), kTextContrast) << where;
            // Muted text must contrast less than the answer text on the same background, so the
            // two still differ.
            EXPECT_LT(contrast(p.muted, p.answer.back), contrast(p.answer.text, p.answer.back))
                << where;
        }
    }
    // "With room" means at least 0.4 above 4.5.
    EXPECT_GE(kTextContrast, 4.5 + 0.4);
    EXPECT_GE(kAnswerContrast, 7.0);
}

TEST(Palette, KeepsTheClassicColoursThatAreReadable) {
    // The light palette of designs()[0] takes its page colours and title background straight from
    // kTableColours[0], as hex strings.
    const Palette ver1 = light_palette(designs()[0]);
    EXPECT_EQ(hex(ver1.page.back), kTableColours[0].page);
    EXPECT_EQ(hex(ver1.page.text), kTableColours[0].text);
    EXPECT_EQ(hex(ver1.title.back), kTableColours[0].rule);
    // designs()[3]'s question bar keeps kFramedColours[0] and kFramedBarText.
    const Palette blue_frame = light_palette(designs()[3]);
    EXPECT_EQ(hex(blue_frame.question.back), kFramedColours[0].key);
    EXPECT_EQ(hex(blue_frame.question.text), kFramedBarText);
    // Light on a mid colour: the text keeps its colour on a darker background.
    const Palette green_frame = light_palette(designs()[4]);
    EXPECT_EQ(hex(green_frame.question.text), kFramedBarText);
    EXPECT_NE(hex(green_frame.question.back), kFramedColours[1].key);
}

// --- the page as a browser parses it ---

class ParsedPage {
public:
    // Parsing with an explicit length covers the whole string, BOM included. html_ outlives the
    // tree that points into it.
    explicit ParsedPage(std::string html) : html_(std::move(html)) {
        output_ = gumbo_parse_with_options(&kGumboDefaultOptions, html_.data(), html_.size());
    }
    ~ParsedPage() { gumbo_destroy_output(&kGumboDefaultOptions, output_); }
    ParsedPage(const ParsedPage&) = delete;
    ParsedPage& operator=(const ParsedPage&) = delete;

    // Elements come in document order, since walk visits a parent before its children, so the i-th
    // <li> found is the i-th item on the page.
    std::vector<const GumboNode*> all(GumboTag tag) const {
        std::vector<const GumboNode*> found;
        // walk visits only elements, so reading v.element.tag here is valid.
        walk(output_->root, [&](const GumboNode* n) {
            if (n->v.element.tag == tag) found.push_back(n);
        });
        return found;
    }

    // A missing attribute and an empty one both give "". The view points into the parse tree and
    // is valid only while this ParsedPage lives.
    static std::string_view attribute(const GumboNode* node, const char* name) {
        const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, name);
        return a ? a->value : "";
    }

    // Joins text and whitespace nodes, descending through elements but not templates or comments.
    // "改行<br>あり" gives "改行あり".
    static std::string text(const GumboNode* node) {
        std::string out;
        // Held in a std::function so that the lambda can call itself.
        const std::function<void(const GumboNode*)> add = [&](const GumboNode* n) {
            if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE) {
                out += n->v.text.text;
            } else if (n->type == GUMBO_NODE_ELEMENT) {
                for (unsigned i = 0; i < n->v.element.children.length; ++i)
                    add(static_cast<const GumboNode*>(n->v.element.children.data[i]));
            }
        };
        add(node);
        return out;
    }

private:
    // Only element nodes are visited or entered, so nothing inside a <template> node is ever
    // counted by all().
    static void walk(const GumboNode* node, const std::function<void(const GumboNode*)>& visit) {
        if (node->type != GUMBO_NODE_ELEMENT) return;
        visit(node);
        for (unsigned i = 0; i < node->v.element.children.length; ++i)
            walk(static_cast<const GumboNode*>(node->v.element.children.data[i]), visit);
    }

    std::string html_;
    GumboOutput* output_;
};

// Answers that would break a page written by pasting them in.
WizardRecord hostile_record(int design_index) {
    // Answers 1 to 8 get the hostile strings in order, as Shift-JIS bytes like the rest of the
    // record. After sanitizing, answers 3 (a stray script), 4 (an unclosed comment) and 7 (svg and
    // style) show nothing at all, which the counts of 5 below rely on.
    WizardRecord record = test::with_design(test::fixture_record(), design_index);
    record.edition = Edition::modern;
    const char* answers[] = {
        "<b>unclosed bold",
        "</li></ol></main><h1>second title</h1>",
        "</script><script>alert(1)</script>",
        "<!-- an unclosed comment",
        "<table><tr><td>cell",
        "<a href=\"javascript:alert(1)\">x</a><img src=x onerror=alert(1)>",
        "<svg><script>alert(1)</script></svg><style>body{display:none}</style>",
        "<li id=\"q7\">a second q7</li>",
    };
    // Answers are numbered from 1, as in the loops over 1 to kQuestionCount below.
    int i = 1;
    for (const char* answer : answers) record.answers[i++].assign(test::sjis(answer));
    return record;
}

TEST(ModernPage, EveryDesignKeepsItsStructureWhateverTheAnswersHold) {
    // Covers every design, table and framed alike.
    for (int d = 0; d < kDesignCount; ++d) {
        const std::string html = render_modern_page(hostile_record(d));
        const ParsedPage page(html);
        const std::string design(designs()[d].name);
        // The page must start with a UTF-8 byte order mark, then the doctype, lang="ja" and a
        // utf-8 charset, in exactly these bytes.
        ASSERT_TRUE(
            html.starts_with("\xEF\xBB\xBF<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n"
                             "<meta charset=\"utf-8\">\n"))
            << design;
        // Answer 2's "<h1>second title</h1>" must not add a heading, and answer 5's table must not
        // add a table.
        EXPECT_EQ(page.all(GUMBO_TAG_H1).size(), 1u) << design;
        EXPECT_EQ(page.all(GUMBO_TAG_MAIN).size(), 1u) << design;
        EXPECT_TRUE(page.all(GUMBO_TAG_TABLE).empty()) << design;
        // The one <style> is the page's own; answer 7's must be gone.
        EXPECT_TRUE(page.all(GUMBO_TAG_STYLE).size() == 1) << design;
        // The only script is the embedded record, typed as JSON data so that it never runs.
        const auto scripts = page.all(GUMBO_TAG_SCRIPT);
        ASSERT_EQ(scripts.size(), 1u) << design;
        EXPECT_EQ(ParsedPage::attribute(scripts[0], "type"), "application/json");
        EXPECT_EQ(ParsedPage::attribute(scripts[0], "id"), "mirevo-record");

        // One item per question, q1 to q100, all in the one list.
        const auto lists = page.all(GUMBO_TAG_OL);
        // Answer 8's "<li id="q7">" must not make a second item or a second q7: item i must carry
        // id qi and sit directly in the one <ol>.
        ASSERT_EQ(lists.size(), 1u) << design;
        const auto items = page.all(GUMBO_TAG_LI);
        ASSERT_EQ(items.size(), std::size_t(kQuestionCount)) << design;
        for (int i = 0; i < kQuestionCount; ++i) {
            EXPECT_EQ(ParsedPage::attribute(items[i], "id"), "q" + std::to_string(i + 1)) << design;
            EXPECT_EQ(items[i]->parent, lists[0]) << design;
        }
        // The unclosed bold stays within its answer.
        for (const GumboNode* bold : page.all(GUMBO_TAG_B)) {
            const GumboNode* n = bold;
            while (n->v.element.tag != GUMBO_TAG_LI) n = n->parent;
            EXPECT_EQ(ParsedPage::attribute(n, "id"), "q1") << design;
        }
        // Outside the record, which holds the answers as data.
        const std::string shown = html.substr(0, html.find("<script type=\"application/json\""));
        EXPECT_EQ(shown.find("javascript:"), std::string::npos) << design;
        EXPECT_EQ(shown.find("onerror"), std::string::npos) << design;
    }
}

TEST(ModernPage, HeadNamesTheSetAndTheRobotsMetaOnlyWhenAsked) {
    // The fixture's title is "<i>見本</i>の質問", as the record JSON below shows, so both title and
    // heading must read "見本の質問".
    WizardRecord record = hostile_record(4);
    const std::string page = render_modern_page(record);
    const ParsedPage parsed(page);
    // Tags in the title are dropped to their text everywhere it is named.
    EXPECT_EQ(ParsedPage::text(parsed.all(GUMBO_TAG_TITLE)[0]), "見本の質問");
    EXPECT_EQ(ParsedPage::text(parsed.all(GUMBO_TAG_H1)[0]), "見本の質問");
    // The description is made of the first answers with text, as far as they fit.
    EXPECT_NE(page.find("<meta name=\"description\" content=\"unclosed bold / "),
              std::string::npos);
    // With every answer cleared, the description falls back to a sentence built from the title.
    WizardRecord unanswered = record;
    for (int i = 1; i <= kQuestionCount; ++i) unanswered.answers[i].clear();
    EXPECT_NE(render_modern_page(unanswered)
                  .find("<meta name=\"description\" content=\"「見本の質問」への回答\">"),
              std::string::npos);
    for (const char* property : {"og:title", "og:description", "og:type", "og:locale"})
        EXPECT_NE(page.find(std::string("property=\"") + property), std::string::npos) << property;
    EXPECT_NE(page.find("<meta name=\"twitter:card\" content=\"summary\">"), std::string::npos);
    EXPECT_NE(page.find("<link rel=\"icon\" href=\"data:image/png;base64,iVBORw0KGgo"),
              std::string::npos);
    // Without noindex, "robots" appears nowhere on the page; with it, one meta asks for noindex,
    // nofollow and noarchive.
    EXPECT_EQ(page.find("robots"), std::string::npos);
    record.noindex = true;
    EXPECT_NE(render_modern_page(record).find(
                  "<meta name=\"robots\" content=\"noindex, nofollow, noarchive\">"),
              std::string::npos);
}

TEST(ModernPage, CreditLinksOnlyAWebAddress) {
    WizardRecord record = hostile_record(6);
    // Credit links are the <a> elements whose parent is a <p>.
    const auto credit_links = [](const WizardRecord& r) {
        const ParsedPage page(render_modern_page(r));
        std::vector<std::string> hrefs;
        for (const GumboNode* a : page.all(GUMBO_TAG_A)) {
            const GumboNode* p = a->parent;
            if (p->v.element.tag == GUMBO_TAG_P)
                hrefs.emplace_back(ParsedPage::attribute(a, "href"));
        }
        return hrefs;
    };
    // The fixture's provider address becomes the only credit link.
    EXPECT_EQ(credit_links(record), std::vector<std::string>{"https://example.com/q"});
    // A set file's fields end in their line end, as the "\n" below also shows. A non-web address
    // gives no link, but the provider's name is still shown in the credit line.
    record.provider_url.assign("javascript:alert(1)\n");
    EXPECT_TRUE(credit_links(record).empty());
    EXPECT_NE(render_modern_page(record).find("[ 提供 : 提供元ソ ]"), std::string::npos);
}

TEST(ModernPage, TableDesignsNumberTheQuestionsWithoutTheirLead) {
    // Design 1 is a table design.
    const ParsedPage page(render_modern_page(hostile_record(1)));
    const auto headings = page.all(GUMBO_TAG_H2);
    ASSERT_FALSE(headings.empty());
    // The number beside the heading is the question's link; the heading is its text.
    EXPECT_EQ(ParsedPage::text(headings[0]), "質問1");
    // Question 2 holds the set file's line-break escape, which becomes a <br> that text() skips.
    EXPECT_EQ(ParsedPage::text(headings[1]), "改行あり");  // the escape is a <br>
    // The question's number is the element just before its heading within the same parent; it must
    // read "1" and link to "#q1".
    const auto* number = static_cast<const GumboNode*>(
        headings[0]->parent->v.element.children.data[headings[0]->index_within_parent - 1]);
    EXPECT_EQ(ParsedPage::text(number), "1");
    EXPECT_EQ(ParsedPage::attribute(number, "href"), "#q1");
    // Other designs show the whole question; an empty one is no heading.
    const ParsedPage framed(render_modern_page(hostile_record(3)));
    const auto framed_headings = framed.all(GUMBO_TAG_H2);
    EXPECT_EQ(ParsedPage::text(framed_headings[0]), "001.質問1");
    // Question 99 is empty in the fixture, as the record JSON below shows, so it gets no heading:
    // 99 headings in all.
    EXPECT_EQ(framed_headings.size(), std::size_t(kQuestionCount - 1));
}

// --- a way through a hundred answers ---

// Links inside `parent`, by their href.
std::vector<std::string> hrefs_in(const ParsedPage& page, const GumboNode* parent) {
    // Climbs from each link to the root, whose parent is null, and keeps the link if `parent` is
    // one of its ancestors.
    std::vector<std::string> found;
    for (const GumboNode* a : page.all(GUMBO_TAG_A)) {
        for (const GumboNode* n = a; n; n = n->parent) {
            if (n == parent) found.emplace_back(ParsedPage::attribute(a, "href"));
        }
    }
    return found;
}

TEST(ModernPage, TheListOfNumbersLinksEveryItemAndMarksTheAnswered) {
    // Four designs spread over the set.
    for (const int design : {0, 3, 6, 9}) {
        WizardRecord record = hostile_record(design);
        // Spaces and a line break alone count as no answer.
        record.answers[50].assign(" \r\n ");  // blanks only: not an answer
        const ParsedPage page(render_modern_page(record));
        const std::string where(designs()[design].name);
        const auto navs = page.all(GUMBO_TAG_NAV);
        // The list of numbers is the one <nav>, with id "numbers", holding one link per question.
        ASSERT_EQ(navs.size(), 1u) << where;
        EXPECT_EQ(ParsedPage::attribute(navs[0], "id"), "numbers");
        const std::vector<std::string> numbers = hrefs_in(page, navs[0]);
        ASSERT_EQ(numbers.size(), std::size_t(kQuestionCount)) << where;
        int marked = 0;
        // Only links placed directly in the <nav> are checked for their mark.
        for (const GumboNode* a : page.all(GUMBO_TAG_A)) {
            if (a->parent != navs[0]) continue;
            const bool done = ParsedPage::attribute(a, "class") == "done";
            marked += done;
            const std::string number = ParsedPage::text(a);
            // Each number links to its own item, and its aria-label says "回答済み" or "未回答", matching
            // class="done".
            EXPECT_EQ(ParsedPage::attribute(a, "href"), "#q" + number) << where;
            EXPECT_EQ(ParsedPage::attribute(a, "aria-label"),
                      number + (done ? " 回答済み" : " 未回答"))
                << where;
            // 50 is blanks only, 99 is empty in the fixture, and 3 shows nothing after sanitizing.
            if (number == "50" || number == "99" || number == "3") {
                EXPECT_FALSE(done) << where << " " << number;
            }
        }
        // Besides 50 and 99: 3, 4 and 7, whose markup shows nothing at all.
        EXPECT_EQ(marked, kQuestionCount - 5) << where;

        // Every item links to itself; every tenth leads back to the list.
        const auto items = page.all(GUMBO_TAG_LI);
        for (int i = 0; i < kQuestionCount; ++i) {
            const std::vector<std::string> links = hrefs_in(page, items[i]);
            const std::string self = "#q" + std::to_string(i + 1);
            EXPECT_EQ(std::count(links.begin(), links.end(), self), 1) << where << self;
            EXPECT_EQ(std::count(links.begin(), links.end(), "#numbers"), (i + 1) % 10 == 0 ? 1 : 0)
                << where << self;
        }
    }
}

TEST(ModernPage, AnUnansweredQuestionSaysSoOrIsLeftOut) {
    for (int design = 0; design < kDesignCount; ++design) {
        WizardRecord record = hostile_record(design);  // answer 99 is empty
        // A bare CR LF leaves answer 20 unanswered.
        record.answers[20].assign("\r\n");
        const std::string where(designs()[design].name);
        const ParsedPage page(render_modern_page(record));
        int unanswered = 0;
        // Answer boxes are the <div> elements whose class starts with "answer". The unanswered
        // ones have class "answer none" and read "（未回答）".
        for (const GumboNode* div : page.all(GUMBO_TAG_DIV)) {
            const std::string_view cls = ParsedPage::attribute(div, "class");
            if (!cls.starts_with("answer")) continue;
            // No answer box is empty, for the eye or for a screen reader.
            EXPECT_FALSE(ParsedPage::text(div).empty()) << where;
            if (cls == "answer none") {
                ++unanswered;
                EXPECT_EQ(ParsedPage::text(div), "（未回答）") << where;
            }
        }
        // 20 and 99, and 3, 4 and 7, whose markup shows nothing at all.
        EXPECT_EQ(unanswered, 5) << where;
        // Every <span> on the page is hidden from screen readers, in every design.
        for (const GumboNode* span : page.all(GUMBO_TAG_SPAN))
            EXPECT_EQ(ParsedPage::attribute(span, "aria-hidden"), "true") << where;

        // With skip_empty, the 5 unanswered questions lose their items. Their ids, their links in
        // the list of numbers and the "（未回答）" text all vanish from the page.
        record.skip_empty = true;
        const std::string skipped = render_modern_page(record);
        const ParsedPage without(skipped);
        EXPECT_EQ(without.all(GUMBO_TAG_LI).size(), std::size_t(kQuestionCount - 5)) << where;
        for (const char* gone : {"#q20", "#q99", "id=\"q20\"", "id=\"q99\"", "（未回答）"})
            EXPECT_EQ(skipped.find(gone), std::string::npos) << where << gone;
        // The record keeps all hundred, and the choice.
        EXPECT_NE(skipped.find("\"skip_empty\":true"), std::string::npos) << where;
    }
}

// --- the embedded record ---

TEST(RecordJson, NothingCanEndTheElementOrBreakTheString) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"</script>", R"("\u003c/script\u003e")"},
        {"<!--", R"("\u003c!--")"},
        {"a&b", R"("a\u0026b")"},
        {"\"\\", R"("\"\\")"},
        {"\r\n\t", R"("\r\n\t")"},
        {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
        {"\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},
        {"日本語😀", "\"日本語😀\""},
    };
    for (const auto& c : cases) EXPECT_EQ(json_string(c.in), c.out) << c.in;
}

TEST(RecordJson, HoldsCleanTexts) {
    WizardRecord record = hostile_record(2);
    const std::string json = record_json(record);
    // MIREVO_VERSION is joined into the expected string at compile time. The title keeps its tags
    // as text, every "<" and ">" escaped.
    EXPECT_TRUE(
        json.starts_with("{\"generator\":\"Mirevo creator " MIREVO_VERSION
                         "\",\"format\":2,\"title\":\"\\u003ci\\u003e見本\\u003c/i\\u003eの質問\","
                         "\"provider\":{\"name\":\"提供元ソ\",\"url\":\"https://example.com/q\"},"
                         "\"design\":\"テンプレ1(Ver3)\",\"edition\":\"modern\","
                         "\"profile\":{\"name\":\"\",\"bio\":\"\",\"url\":\"\"},\"items\":["))
        << json.substr(0, 300);
    // Each question without its lead, its line end or the set file's escape.
    for (int i = 1; i <= kQuestionCount; ++i) {
        // For i = 7 this is {"lead":"007.","question":"質問7",. Questions 2 (the line-break escape)
        // and 99 (empty) are checked on their own below.
        char item[96];
        std::snprintf(item, sizeof item, "{\"lead\":\"%03d.\",\"question\":\"質問%d\",", i, i);
        if (i == 2 || i == 99) continue;
        EXPECT_NE(json.find(item), std::string::npos) << item;
    }
    EXPECT_NE(json.find("{\"lead\":\"002.\",\"question\":\"改行\\nあり\",\"answer\":"),
              std::string::npos);
    EXPECT_NE(json.find("{\"lead\":\"\",\"question\":\"\",\"answer\":\"\"}"), std::string::npos);
    // No escaped backslash followed by r or n appears, so the set file's escape never reaches the
    // record as text.
    EXPECT_EQ(json.find("\\\\r\\\\n"), std::string::npos);
    // Line breaks typed in an answer as line breaks; a lone CR (only an
    // answers file holds one) as itself.
    record = test::with_design(test::fixture_record(), 2);
    const std::string plain = record_json(record);
    // Line breaks typed in an answer, CR LF in its bytes, come out as \n.
    EXPECT_NE(plain.find("\"answer\":\"一行目\\n二行目\\n三行目\""), std::string::npos);
    EXPECT_NE(plain.find("\"answer\":\"CRだけ\\rLFだけ\\nおわり\""), std::string::npos);
    // This checks the hostile record's JSON: not one "<" survives unescaped.
    EXPECT_EQ(json.find('<'), std::string::npos);
    // A set with no address gives an empty one.
    record.provider_url.assign("\n");
    EXPECT_NE(record_json(record).find("\"url\":\"\"},\"design\""), std::string::npos);
}

// Shift-JIS holds these pairs as one; what the user typed shows in the modern
// page and its record, and the classic page keeps its bytes.
TEST(TypedAnswers, ComeBackAsTypedWhileTheClassicPageKeepsItsBytes) {
    const struct {
        const char* typed;
        const char* from_sjis;  // what the Shift-JIS bytes alone give back
    } cases[] = {
        {"〜", "～"}, {"‖", "∥"},   {"−", "－"},      {"¢", "￠"}, {"£", "￡"},
        {"¬", "￢"},  {"～", "～"}, {"かな", "かな"}, {"😀", "😀"},
    };
    for (const auto& c : cases) {
        // The typed character sits between 前 and 後, followed by a second line, so the line break's
        // forms are checked too.
        const std::string typed = std::string("前") + c.typed + "後\n次の行";
        WizardRecord wizard = test::with_design(test::fixture_record(), 4);
        set_answer(wizard, 5, typed);
        // stored holds only the Shift-JIS bytes, as a record read back from storage would.
        WizardRecord stored = wizard;
        stored.typed_answers = {};
        EXPECT_EQ(typed_answer(wizard, 5), typed) << c.typed;
        EXPECT_EQ(typed_answer(stored, 5), std::string("前") + c.from_sjis + "後\n次の行")
            << c.typed;
        // For example "〜" comes back from the bytes as "～", so it is kept typed. "～" and "かな" come
        // back as themselves, so nothing is kept.
        EXPECT_EQ(wizard.typed_answers[5].empty(), std::string_view(c.typed) == c.from_sjis)
            << c.typed << ": kept only where the bytes would not give it back";
        // The classic page is built from the bytes alone and is the same either way.
        EXPECT_EQ(render_page(wizard), render_page(stored)) << c.typed;

        wizard.edition = Edition::modern;
        const std::string page = render_modern_page(wizard);
        // The modern page shows the typed character, and its line break as <br>.
        const std::string shown = std::string(">前") + c.typed + "後<br>次の行<";
        EXPECT_NE(page.find(shown), std::string::npos) << c.typed;
        EXPECT_NE(page.find(std::string("\"answer\":\"前") + c.typed + "後\\n次の行\""),
                  std::string::npos)
            << c.typed;
        // The typed text counts only while it stores as the record's bytes.
        wizard.answers[5].assign(test::sjis("別の答え"));
        EXPECT_EQ(typed_answer(wizard, 5), "別の答え") << c.typed;
    }
}

TEST(Edition, NamesGoBothWaysAndNothingElseIsOne) {
    // Each edition's name reads back as that edition.
    for (const Edition e : {Edition::classic, Edition::modern})
        EXPECT_EQ(edition_named(edition_name(e)), e);
    // Matching is exact: a capital letter, an empty name, or a trailing space or newline names no
    // edition.
    for (const char* other : {"Modern", "", "classic ", "modern\n"})
        EXPECT_FALSE(edition_named(other).has_value()) << other;
}

TEST(Edition, RendersTheClassicPageUnchangedAndTheModernOneAlwaysInUtf8) {
    WizardRecord record = test::with_design(test::fixture_record(), 5);
    // The classic page ignores noindex, so the page below must still equal render_page's.
    record.noindex = true;  // belongs to the modern page only
    const std::string classic = render_page(record);
    // The classic page comes as render_page writes it in Shift-JIS, or re-encoded by encode_page
    // for UTF-8.
    EXPECT_EQ(*render_edition(record, Edition::classic, PageEncoding::shift_jis), classic);
    EXPECT_EQ(*render_edition(record, Edition::classic, PageEncoding::utf8),
              encode_page(classic, PageEncoding::utf8));
    // The modern page ignores the encoding asked for: it is the same UTF-8 page either way.
    for (const PageEncoding encoding : {PageEncoding::shift_jis, PageEncoding::utf8})
        EXPECT_EQ(*render_edition(record, Edition::modern, encoding), render_modern_page(record));
}

TEST(Edition, ARecordWithoutADesignRendersNoPage) {
    WizardRecord record = test::fixture_record();
    // An empty design name or one matching no design both give no page.
    for (const char* design : {"", "テンプレ5"}) {
        record.design.assign(encoding::to_sjis(design));
        for (const Edition e : {Edition::classic, Edition::modern}) {
            const auto page = render_edition(record, e, PageEncoding::shift_jis);
            ASSERT_FALSE(page.has_value()) << design;
            // The reason is unknown_design, and the error's detail is the design's name as UTF-8,
            // although the record holds it in Shift-JIS.
            EXPECT_EQ(page.reason(), RenderReason::unknown_design);
            EXPECT_EQ(page.error().detail, design);
        }
    }
}

}  // namespace
