#include "support/hostile_pages.h"

#include <string_view>

#include "reader/page_reader.h"
#include "record/wizard_record.h"
#include "support/support.h"
#include "writer/designs.h"
#include "writer/modern/modern_page.h"
#include "writer/page_render.h"

namespace mirevo::test {

namespace {

// The space is reserved up front because several cases build strings of hundreds of thousands to
// millions of bytes.
std::string repeated(std::string_view text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// `page` with the first `what` followed by `inserted`.
std::string after(std::string page, std::string_view what, std::string_view inserted) {
    // Only the first match is used. With no match the page comes back unchanged, so a marker the
    // writer no longer emits would quietly yield an unaltered page.
    const std::size_t at = page.find(what);
    if (at != std::string::npos) page.insert(at + what.size(), inserted);
    return page;
}

// Every question and answer is filled, so each field the reader checks is present, and the design
// is index 4 for both editions.
WizardRecord filled_record(Edition edition) {
    WizardRecord record;
    record.set_name = sjis("大学生に100の質問");
    record.provider_name.assign(sjis("見本の提供者"));
    record.provider_url.assign("https://example.org/");
    for (int i = 1; i <= kQuestionCount; ++i) {
        // Numbers are zero-padded by cutting the leading digit: for i = 7, to_string(1007) is
        // "1007" and substr(1) is "007", giving the question "007.好きなものは？" followed by a newline.
        record.questions[i].assign(sjis(std::to_string(1000 + i).substr(1) + ".好きなものは？\n"));
        record.answers[i].assign(sjis("答え" + std::to_string(i)));
    }
    record.design.assign(writer::design_name_sjis(4));
    record.edition = edition;
    return record;
}

}  // namespace

std::vector<HostilePage> hostile_pages() {
    const std::string modern = writer::render_modern_page(filled_record(Edition::modern));
    const std::string classic = writer::render_page(filled_record(Edition::classic));
    // A modern page of an earlier version is proven by what it shows, which
    // means parsing it as HTML.
    const std::string generator = "\"generator\":\"Mirevo creator ";
    // Putting version text right after the generator name makes this page claim an earlier
    // version. The body, answer and title nesting cases below all build on it.
    const std::string earlier = after(modern, generator, "1.9.0 earlier ");
    const std::string answer = "<div class=\"answer\">";
    const std::string title = "\"title\":\"";
    const std::string changed = "changed by hand";
    const std::string too_long_title = "holds a longer title than this program writes";
    // Nesting in an earlier page's body alone still reads, but the same nesting inside an answer
    // or the title counts as changed. The record cases are refused by length, depth or count: 15
    // << 20 is 15 MiB of '[' and 1 << 20 is 1 MiB of answer text. In the expected message for the
    // terminal-control design, each control character shows as U+FFFD. The last case pads a whole
    // page with kMaxPageBytes spaces, so it exceeds the limit by the page's own size.
    return {
        {"a modern page", modern, Outcome::reads, ""},
        {"an earlier page", earlier, Outcome::reads, ""},
        {"an earlier page, <x> 333,000 deep in its body",
         after(earlier, "<body>", repeated("<x>", 333000)), Outcome::reads, ""},
        {"an earlier page, <b> 333,000 deep in its body",
         after(earlier, "<body>", repeated("<b>", 333000)), Outcome::reads, ""},
        {"an earlier page, an answer <x> 300,000 deep",
         after(earlier, answer, repeated("<x>", 300000)), Outcome::changed, changed},
        {"an earlier page, an answer <b> 300,000 deep",
         after(earlier, answer, repeated("<b>", 300000)), Outcome::changed, changed},
        {"an earlier page, its title <b> 300,000 deep",
         after(earlier, "<title>", repeated("<b>", 300000)), Outcome::changed, changed},
        {"a record whose title is <x> 10,000 times",
         after(modern, title, repeated("\\u003cx\\u003e", 10000)), Outcome::refused,
         too_long_title},
        {"a record whose title is <x> 30,000 times",
         after(modern, title, repeated("\\u003cx\\u003e", 30000)), Outcome::refused,
         too_long_title},
        {"an earlier record whose title is <x> 30,000 times",
         after(earlier, title, repeated("\\u003cx\\u003e", 30000)), Outcome::refused,
         too_long_title},
        {"a record nested 15 MB deep", after(modern, "\"items\":", repeated("[", 15 << 20)),
         Outcome::refused, "not a page written by this program"},
        {"a record of a million values",
         after(modern, "\"items\":", "[" + repeated("0,", 1 << 20) + "0],"), Outcome::refused,
         "not a page written by this program"},
        {"an answer of a megabyte", after(modern, "\"answer\":\"", repeated("a", 1 << 20)),
         Outcome::refused, "holds a longer answer 1 than this program writes"},
        {"a design of a later version",
         after(modern, "\"design\":\"", "テンプレ5(赤版)\",\"x\":\""), Outcome::refused,
         "unknown design テンプレ5(赤版) in this page: written by a later version?"},
        {"a design that holds terminal controls",
         after(modern, "\"design\":\"", "\\u001b]0;title\\u0007\\u001b[2J\",\"x\":\""),
         Outcome::refused, "unknown design \uFFFD]0;title\uFFFD\uFFFD[2J in this page"},
        {"a classic page changed by hand into terminal controls",
         after(classic, "<BODY", "\x1b]0;title\x07\x1b[2J"), Outcome::changed, changed},
        {"a classic page, an answer of <b> 300,000 times",
         after(classic, sjis("答え1"), repeated("<b>", 300000)), Outcome::refused,
         "holds a longer answer 1 than this program writes"},
        {"a classic page, a title of a megabyte", after(classic, "<TITLE>", repeated("x", 1 << 20)),
         Outcome::refused, too_long_title},
        {"a page larger than the limit", modern + std::string(reader::kMaxPageBytes, ' '),
         Outcome::refused, "far larger than any page this program writes"},
    };
}

}  // namespace mirevo::test
