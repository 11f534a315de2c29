// Reading written pages back: every design in both editions and both
// encodings of the classic page gives back its record, proven by writing it
// again; a page changed by hand gives its answers and the first line that
// differs; anything else is refused, never guessed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "questions/set_file.h"
#include "reader/page_reader.h"
#include "record/answer_form.h"
#include "support/support.h"
#include "writer/designs.h"
#include "writer/modern/modern_page.h"
#include "writer/page_encoding.h"
#include "writer/page_render.h"
#include "writer_fixture.h"

namespace {

using namespace mirevo;
using reader::ReadPage;
using reader::Reason;
using writer::PageEncoding;

constexpr int kTypedBreak = 5, kLongest = 6, kShortQuestion = 7, kEscapeFirst = 8, kEscapeLast = 9,
              kEmoji = 10;

// The writer tests' record, with what reading back must survive besides.
WizardRecord tricky_record() {
    WizardRecord record = test::fixture_record();
    record.answers[kTypedBreak].assign(test::sjis("手で<br>書いた改行"));
    record.answers[kLongest].assign(std::string(997, 'x') + test::sjis("あ"), kAnswerLimit);
    record.questions[kShortQuestion].assign("07");
    record.questions[kEscapeFirst].assign(test::sjis("\\r\\n008.最初に改行"));
    record.questions[kEscapeLast].assign(test::sjis("009.最後に改行\\r\\n"));
    record.answers[kEmoji].assign("&#128512;");
    for (int i = 50; i <= 60; ++i) record.answers[i].clear();
    return record;
}

std::string page_of(const WizardRecord& record, PageEncoding encoding) {
    return record.edition == Edition::modern
               ? writer::render_modern_page(record)
               : writer::encode_page(writer::render_page(record), encoding);
}

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

ReadPage read_ok(reader::ReadResult result) {
    if (!result) {
        ADD_FAILURE() << "refused: the page" << reader::failure_text(result.error());
        return {};
    }
    return std::move(*result);
}

// What the page shows of `record`: a table design leaves out each question's
// lead, which comes back as the question's number; a typed <br> shows as a
// line break and comes back as one.
WizardRecord as_shown(WizardRecord record, bool table) {
    if (record.edition == Edition::modern) {
        // The embedded record holds clean texts: a question with text ends its
        // line, as a set file's line does, and a line break is CR LF.
        record.questions[kShortQuestion].assign("07\n");
        record.questions[kEscapeFirst].assign(test::sjis("\\r\\n008.最初に改行\n"));
        record.questions[kEscapeLast].assign(test::sjis("009.最後に改行\\r\\n\n"));
        record.answers[4].assign(test::sjis("CRだけ\rLFだけ\r\nおわり"));
        return record;
    }
    for (int i = 1; i <= kQuestionCount; ++i) {
        if (table) {
            const std::string_view rest = writer::question_without_lead(record.questions[i].view());
            char lead[8];
            std::snprintf(lead, sizeof lead, "%03d.", i);
            record.questions[i].assign(rest.empty() ? std::string() : lead + std::string(rest));
        }
    }
    record.answers[kTypedBreak].assign(test::sjis("手で\r\n書いた改行"));
    record.noindex = false;
    return record;
}

void expect_same_texts(const WizardRecord& read, const WizardRecord& meant,
                       const std::string& where) {
    EXPECT_EQ(read.set_name, meant.set_name) << where;
    EXPECT_EQ(read.provider_name.view(), meant.provider_name.view()) << where;
    EXPECT_EQ(read.provider_url.view(), meant.provider_url.view()) << where;
    EXPECT_EQ(read.design.view(), meant.design.view()) << where;
    EXPECT_EQ(read.edition, meant.edition) << where;
    EXPECT_EQ(read.noindex, meant.noindex) << where;
    for (int i = 1; i <= kQuestionCount; ++i) {
        EXPECT_EQ(read.questions[i].view(), meant.questions[i].view())
            << where << " question " << i;
        EXPECT_EQ(read.answers[i].view(), meant.answers[i].view()) << where << " answer " << i;
    }
}

struct Form {
    Edition edition;
    PageEncoding encoding;
    bool noindex;
    const char* name;
    bool skip_empty = false;
};

constexpr Form kForms[] = {
    {Edition::classic, PageEncoding::shift_jis, false, "classic Shift-JIS"},
    {Edition::classic, PageEncoding::utf8, false, "classic UTF-8"},
    {Edition::modern, PageEncoding::utf8, false, "modern"},
    {Edition::modern, PageEncoding::utf8, true, "modern, noindex"},
    {Edition::modern, PageEncoding::utf8, false, "modern, unanswered left out", true},
};

TEST(PageReader, EveryDesignInEveryFormReadsBackProven) {
    for (int design = 0; design < writer::kDesignCount; ++design) {
        for (const Form& form : kForms) {
            WizardRecord record = test::with_design(tricky_record(), design);
            record.edition = form.edition;
            record.noindex = form.noindex;
            record.skip_empty = form.skip_empty;
            const std::string page = page_of(record, form.encoding);
            const std::string where =
                std::string(writer::designs()[design].name) + ", " + form.name;

            const ReadPage read = read_ok(reader::read_page(page));
            EXPECT_FALSE(read.changed)
                << where << ": line " << (read.changed ? read.changed->line : 0);
            EXPECT_EQ(read.encoding, form.encoding) << where;
            const bool table = writer::designs()[design].family == writer::Family::table;
            expect_same_texts(read.record, as_shown(record, table), where);
            const bool short_reported =
                !read.empty_questions.empty() && read.empty_questions.front() == kShortQuestion;
            EXPECT_EQ(short_reported, table && form.edition == Edition::classic) << where;
            EXPECT_EQ(page_of(read.record, form.encoding), page) << where;
            // A UTF-8 page opens with a byte order mark; one written before
            // that reads as proven all the same.
            EXPECT_EQ(page.starts_with(writer::kByteOrderMark), form.encoding == PageEncoding::utf8)
                << where;
            const ReadPage earlier =
                read_ok(reader::read_page(writer::without_byte_order_mark(page)));
            EXPECT_FALSE(earlier.changed) << where;
            EXPECT_EQ(earlier.record, read.record) << where;
        }
    }
}

// Pages written apart from the writer, byte for byte as every version wrote
// them (tests/data/pages), one design of each family.
TEST(PageReader, PagesWrittenApartFromTheWriterOpen) {
    for (const char* name : {"table_ver1", "framed_blue", "star_blue", "rule_green"}) {
        const std::string page = test::expected_page(name);
        const ReadPage read = read_ok(reader::read_page(page));
        EXPECT_FALSE(read.changed) << name;
        EXPECT_EQ(read.record.answers[2].view(), test::sjis("一行目\r\n二行目\r\n三行目")) << name;
    }
}

std::string replaced(std::string text, std::string_view what, std::string_view with) {
    const std::size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

std::size_t line_of(std::string_view page, std::string_view what) {
    const std::size_t at = page.find(what);
    return 1 + static_cast<std::size_t>(std::count(page.begin(), page.begin() + at, '\n'));
}

TEST(PageReader, APageChangedByHandGivesItsAnswersAndTheFirstLineThatDiffers) {
    WizardRecord record = test::with_design(tricky_record(), 4);  // テンプレ2(緑版)
    const std::string page = writer::render_page(record);
    const std::string added =
        replaced(page, test::sjis("答12</DIV>\r\n"), test::sjis("答12</DIV>\r\n<P>追記</P>\r\n"));
    const std::string restyled = replaced(page, "  font-size : x-small;", "  font-size : small;");

    for (const std::string& changed : {added, restyled}) {
        const ReadPage read = read_ok(reader::read_page(changed));
        ASSERT_TRUE(read.changed);
        EXPECT_EQ(read.record.design.view(), record.design.view());
        EXPECT_EQ(read.record.answers[30].view(), record.answers[30].view());
        EXPECT_EQ(read.record.answers[3].view(), record.answers[3].view());
    }
    const ReadPage read = read_ok(reader::read_page(added));
    EXPECT_EQ(read.changed->line, line_of(added, test::sjis("<P>追記")));
    EXPECT_EQ(read.changed->text, "<P>追記</P>");

    WizardRecord modern = record;
    modern.edition = Edition::modern;
    const std::string modern_page = writer::render_modern_page(modern);
    const std::string shown_changed = replaced(modern_page, ">答30<", ">手で直した<");
    const ReadPage modern_read = read_ok(reader::read_page(shown_changed));
    ASSERT_TRUE(modern_read.changed);
    EXPECT_EQ(modern_read.changed->line, line_of(shown_changed, "手で直した"));
    EXPECT_EQ(modern_read.record.answers[30].view(),
              test::sjis("答30"));  // the record's, as written
}

TEST(PageReader, AModernPageOfAnEarlierVersionIsProvenByWhatItShows) {
    WizardRecord record = test::with_design(tricky_record(), 7);
    record.edition = Edition::modern;
    const std::string page = writer::render_modern_page(record);
    std::string earlier =
        replaced(page, "Mirevo creator " MIREVO_VERSION "\",", "Mirevo creator 1.9.0\",");
    earlier = replaced(earlier, "<main", "<main data-old=\"1\"");  // written differently
    const ReadPage read = read_ok(reader::read_page(earlier));
    EXPECT_FALSE(read.changed);
    expect_same_texts(read.record, as_shown(record, false), "earlier version");

    const std::string item_changed = replaced(earlier, ">答40<", ">別の答え<");
    const ReadPage changed = read_ok(reader::read_page(item_changed));
    ASSERT_TRUE(changed.changed);
    EXPECT_EQ(changed.changed->line, line_of(item_changed, "id=\"q40\""));
}

// A modern page as the version before the clean record wrote it (format 1,
// the same version number: tests/data/pages/modern_v1.htm, from the sample
// set 大学生に100の質問 and answers holding <br>, 〜 and the like) opens as
// unchanged, with the record's raw texts; written again, it holds format 2
// and reads back the same.
TEST(PageReader, AModernPageOfTheFirstRecordFormatOpensAsUnchanged) {
    const std::string page = test::expected_page("modern_v1");
    ASSERT_NE(page.find("\"format\":1,"), std::string::npos);
    const ReadPage read = read_ok(reader::read_page(page));
    EXPECT_FALSE(read.changed) << read.changed->line << ": " << read.changed->text;
    const WizardRecord& record = read.record;
    EXPECT_EQ(record.questions[1].view(),
              test::sjis("001.まずはお名前（ハンドルネーム）をどうぞ。\n"));
    EXPECT_EQ(record.questions[6].view(),
              test::sjis("006.通学手段は？\\r\\n（電車・バス・自転車・徒歩など）\n"));
    EXPECT_EQ(record.provider_name.view(), test::sjis("Mirevo creator サンプル\n"));
    EXPECT_EQ(record.provider_url.view(), "\n");
    // What format 1 held: the Shift-JIS's own ～, and <br> as written.
    EXPECT_EQ(typed_answer(record, 1), "こんにちは～みおです");
    EXPECT_EQ(record.answers[2].view(), test::sjis("一行目<br>二行目<br>三行目"));
    EXPECT_EQ(record.profile.name, "みお");

    WizardRecord again = record;
    const std::string written = writer::render_modern_page(again);
    EXPECT_NE(written.find("\"format\":2,"), std::string::npos);
    const ReadPage reread = read_ok(reader::read_page(written));
    EXPECT_FALSE(reread.changed);
    EXPECT_EQ(reread.record, record);
}

// Answers as typed come back from a page of format 2 as typed, the record's
// bytes as the classic page needs them.
TEST(PageReader, TypedAnswersComeBackAsTyped) {
    WizardRecord record = test::with_design(tricky_record(), 5);
    record.edition = Edition::modern;
    set_answer(record, 1, "波〜ダッシュ\n‖ − ¢ £ ¬");
    set_answer(record, 2, "&#128512; と書いた");  // a reference typed as such
    const WizardRecord written = record;
    const ReadPage read = read_ok(reader::read_page(writer::render_modern_page(record)));
    EXPECT_FALSE(read.changed);
    EXPECT_EQ(typed_answer(read.record, 1), "波〜ダッシュ\n‖ − ¢ £ ¬");
    EXPECT_EQ(read.record.answers[1].view(), test::sjis("波～ダッシュ\r\n∥ － ￠ ￡ ￢"));
    EXPECT_EQ(typed_answer(read.record, 2), "&#128512; と書いた");
    EXPECT_EQ(read.record.answers[2].view(), written.answers[2].view());
}

// Every page written reads back exactly, whatever bytes its set holds: the
// sample sets, and a set with bytes that do not decode (a lead byte cut from
// its trail, a byte CP932 leaves unused), classic to modern to classic.
TEST(PageReader, ClassicToModernToClassicKeepsEveryByte) {
    std::vector<WizardRecord> records;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(MIREVO_TEST_DATA) / "../../data/q_mat")) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        WizardRecord record = tricky_record();
        ASSERT_TRUE(questions::read_set_bytes(record, bytes.str()));
        records.push_back(record);
    }
    ASSERT_GE(records.size(), 20u);
    WizardRecord stray = tricky_record();
    stray.questions[7].assign(test::sjis("007.いう") + "\x82\r\n");
    stray.questions[8].assign("008.\x80" + test::sjis("あ") + "\xFD\n");
    stray.answers[9].assign("\xFF" + test::sjis("答") + "\x81");
    stray.set_name += "\x82";
    // As a set file's line, a question ends its line: the record keeps that.
    stray.questions[kEscapeLast].assign(test::sjis("009.最後に改行\\r\\n\n"));
    records.push_back(stray);

    for (const WizardRecord& set : records) {
        for (int design = 0; design < writer::kDesignCount; ++design) {
            const WizardRecord record = test::with_design(set, design);
            const std::string classic = writer::render_page(record);
            const ReadPage from_classic = read_ok(reader::read_page(classic));
            ASSERT_FALSE(from_classic.changed) << design;
            WizardRecord modern = from_classic.record;
            modern.edition = Edition::modern;
            const std::string modern_page = writer::render_modern_page(modern);
            const ReadPage from_modern = read_ok(reader::read_page(modern_page));
            ASSERT_FALSE(from_modern.changed) << design << " line " << from_modern.changed->line
                                              << ": " << from_modern.changed->text;
            WizardRecord back = from_modern.record;
            back.edition = Edition::classic;
            // The one change: a line end on its own in an answer (never typed;
            // a classic page's source line, which the modern page shows as a
            // line break) comes back as the line break the modern page shows.
            const std::string lone_lf =
                replaced(classic, test::sjis("LFだけ\r\nおわり"), test::sjis("LFだけ<br>おわり"));
            EXPECT_TRUE(writer::render_page(back) == lone_lf) << design;
        }
    }
}

TEST(PageReader, WhatIsNotAReadablePageIsRefused) {
    const std::string classic = writer::render_page(test::with_design(tricky_record(), 0));
    WizardRecord modern_record = test::with_design(tricky_record(), 0);
    modern_record.edition = Edition::modern;
    const std::string modern = writer::render_modern_page(modern_record);
    const std::string record_open = R"(id="mirevo-record">)";
    const std::string title = R"("title":")";
    const std::string deep(100000, '[');
    const struct {
        std::string page;
        Reason reason;
        const char* what;
        std::string detail = {};
    } cases[] = {
        {"", Reason::not_readable, "empty"},
        {"<html><head><title>x</title></head><body>hello</body></html>", Reason::not_readable,
         "someone else's page"},
        {classic.substr(0, classic.size() / 2), Reason::not_readable, "half a classic page"},
        {"<HTML>\r\n<HEAD>\r\n<TITLE>x</TITLE>\r\n<STYLE type=\"text/css\">\r\n<P>",
         Reason::not_readable, "head rows and more"},
        {replaced(modern, "\"format\":2", "\"format\":3"), Reason::newer_version, "newer format"},
        {replaced(modern, "\"format\":2", "\"format\":0"), Reason::not_readable, "format 0"},
        {replaced(modern, "\"format\":2", "\"format\":\"2\""), Reason::not_readable,
         "format as text"},
        {replaced(modern, "{\"lead\":\"001.\",", "{"), Reason::not_readable, "item without lead"},
        {replaced(modern, record_open + "{", record_open + "{]"), Reason::not_readable,
         "broken record"},
        {replaced(modern, "\"items\":[",
                  "\"items\":[{\"lead\":\"\",\"question\":\"\",\"answer\":\"\"},"),
         Reason::not_readable, "101 items"},
        {std::string(reader::kMaxPageBytes + 1, ' '), Reason::too_large, "too large"},
        // What a later version, or a hostile page, could hold
        {replaced(modern, "\"design\":\"", "\"design\":\"テンプレ5(赤版)"), Reason::unknown_design,
         "unknown design", "テンプレ5(赤版)テンプレ1(Ver1)"},
        {replaced(modern, title, title + std::string(1001, 'x')), Reason::too_long, "long title",
         "title"},
        {replaced(modern, title, title + repeated("😀", 200)), Reason::too_long,
         "title long in Shift-JIS", "title"},
        {replaced(modern, "\"answer\":\"", "\"answer\":\"" + std::string(1000, 'a')),
         Reason::too_long, "long answer", "answer 1"},
        {replaced(modern, "\"url\":\"", "\"url\":\"" + std::string(301, 'u')), Reason::too_long,
         "long address", "provider address"},
        {replaced(modern, "\"items\":[", "\"deep\":" + deep + ",\"items\":["), Reason::not_readable,
         "deeply nested record"},
        {replaced(modern, "\"items\":[",
                  "\"many\":[" + std::string(1 << 20, ',') + "],\"items\":["),
         Reason::not_readable, "record of many values"},
        {replaced(classic, "<TITLE>", "<TITLE>" + std::string(1001, 'x')), Reason::too_long,
         "long classic title", "title"},
    };
    for (const auto& c : cases) {
        const reader::ReadResult result = reader::read_page(c.page);
        ASSERT_FALSE(result) << c.what;
        EXPECT_EQ(result.reason(), c.reason) << c.what;
        EXPECT_EQ(result.error().detail, c.detail) << c.what;
    }
    // The page of the head rows alone, as a record with no design writes it, is a page.
    WizardRecord bare = tricky_record();
    EXPECT_FALSE(read_ok(reader::read_page(writer::render_page(bare))).changed);
}

}  // namespace
