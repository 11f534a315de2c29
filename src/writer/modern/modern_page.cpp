#include "writer/modern/modern_page.h"

#include <array>
#include <string>

#include "html/sanitizer.h"
#include "record/answer_form.h"
#include "text/encoding.h"
#include "text/line_end.h"
#include "text/sjis.h"
#include "writer/designs.h"
#include "writer/modern/icon.h"
#include "writer/modern/palette.h"
#include "writer/modern/record_json.h"
#include "writer/modern/stylesheet.h"
#include "writer/page_encoding.h"
#include "writer/page_render.h"

namespace mirevo::writer {

namespace {

using text::without_line_end;

// A UTF-8 fragment as plain text on one line: tags dropped to their text,
// entities as characters, runs of blanks and line breaks as one space.
std::string one_line(std::string_view utf8_fragment) {
    const std::string text = html::to_text(utf8_fragment);
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (!blank) {
            out += c;
        } else if (!out.empty() && out.back() != ' ') {
            out += ' ';
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A text of the record as plain text, for the head and the title, escaped.
std::string plain(std::string_view sjis, bool in_attribute = false) {
    return html::escape(one_line(encoding::to_utf8(sjis)), in_attribute);
}

// The first `count` characters of UTF-8 `text`, and whether it had more.
std::pair<std::string, bool> first_characters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; end < text.size(); ++end) {
        const bool starts_character = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (starts_character && seen++ == count) break;
    }
    return {std::string(text.substr(0, end)), end < text.size()};
}

// A text of the record as the page shows it: sanitized HTML. Questions hold
// their line breaks as two-character escapes.
std::string shown_question(std::string_view sjis) {
    return html::sanitize(
        encoding::to_utf8(sjis::replace_all(without_line_end(sjis), sjis::kLineBreakEscape, "\n")));
}

// An answer shows the characters the user typed (〜, not the ～ that
// Shift-JIS gives back).
std::string shown_answer(const WizardRecord& record, int i) {
    return html::sanitize(answer_utf8(record, i));
}

// The page's icon, inline so that no request for it can fail on a static host.
std::string icon_link(const Design& design) {
    return "<link rel=\"icon\" href=\"" + icon_data_address(light_palette(design).accent) + "\">\n";
}

// "みおの大学生に100の質問": the set's title, owned by the page's owner when named.
std::string page_title(const WizardRecord& record, bool in_attribute) {
    const std::string title = plain(record.set_name, in_attribute);
    const std::string name = one_line(record.profile.name);
    return name.empty() ? title : html::escape(name, in_attribute) + "の" + title;
}

constexpr std::size_t kDescriptionCharacters = 110;

// What a feed shows under the title: the first answers that have text, as
// far as they fit; the set's name when none has any.
std::string description(const WizardRecord& record) {
    std::string text;
    for (int i = 1; i <= kQuestionCount && text.size() < 4 * kDescriptionCharacters; ++i) {
        const std::string answer = one_line(answer_utf8(record, i));
        if (answer.empty()) continue;
        if (!text.empty()) text += " / ";
        text += answer;
    }
    if (text.empty()) return "「" + plain(record.set_name, true) + "」への回答";
    auto [shown, cut] = first_characters(text, kDescriptionCharacters);
    if (cut) shown += "…";
    return html::escape(shown, true);
}

std::string meta(std::string_view kind, std::string_view key, std::string_view content) {
    return "<meta " + std::string(kind) + "=\"" + std::string(key) + "\" content=\"" +
           std::string(content) + "\">\n";
}

// The page's own address and its card's, when the user gave an address.
std::string address_tags(const WizardRecord& record, const std::string& title_attribute) {
    const std::string url = html::http_address(record.profile.url);
    if (url.empty()) return meta("name", "twitter:card", "summary");
    const std::string url_attribute = html::escape(url, true);
    return "<link rel=\"canonical\" href=\"" + url_attribute + "\">\n" +
           meta("property", "og:url", url_attribute) +
           meta("property", "og:image", html::escape(card_address(url), true)) +
           meta("property", "og:image:width", std::to_string(kCardWidth)) +
           meta("property", "og:image:height", std::to_string(kCardHeight)) +
           meta("property", "og:image:alt", title_attribute) +
           meta("name", "twitter:card", "summary_large_image");
}

std::string head(const WizardRecord& record, const Design& design) {
    const std::string title = page_title(record, false);
    const std::string title_attribute = page_title(record, true);
    const std::string about = description(record);
    const std::string name = html::escape(one_line(record.profile.name), true);
    const std::string site_name = name.empty() ? plain(record.set_name, true) : name;
    std::string out = std::string(kByteOrderMark) +
                      "<!DOCTYPE html>\n"
                      "<html lang=\"ja\">\n"
                      "<head>\n"
                      "<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                      "<title>" +
                      title +
                      "</title>\n"
                      "<meta name=\"description\" content=\"" +
                      about +
                      "\">\n"
                      "<meta name=\"generator\" content=\"" +
                      std::string(kGenerator) + "\">\n";
    if (record.noindex) out += "<meta name=\"robots\" content=\"noindex, nofollow, noarchive\">\n";
    out += meta("property", "og:title", title_attribute) +
           meta("property", "og:description", about) + meta("property", "og:site_name", site_name) +
           meta("property", "og:type", "article") + meta("property", "og:locale", "ja_JP") +
           address_tags(record, title_attribute) + meta("name", "twitter:title", title_attribute) +
           meta("name", "twitter:description", about);
    out += icon_link(design);
    out += "<style>\n" + stylesheet(design) + "</style>\n</head>\n";
    return out;
}

// The provider's name, as a link only when its address is a web address;
// empty when there is neither.
std::string credit_link(const WizardRecord& record) {
    const std::string address = html::http_address(encoding::to_utf8(record.provider_url.view()));
    std::string name = plain(record.provider_name.view());
    if (name.empty()) name = html::escape(address);
    if (address.empty()) return name;
    return "<a href=\"" + html::escape(address, true) + "\">" + name + "</a>";
}

// A question is a heading only when it has text to read; an empty heading
// would be announced as nothing.
std::string question_element(const std::string& inner, bool has_text) {
    const char* tag = has_text ? "h2" : "div";
    return std::string("<") + tag + " class=\"question\">" + inner + "</" + tag + ">";
}

bool has_text(std::string_view sanitized) {
    return html::to_text(sanitized).find_first_not_of(" \n\t\r") != std::string::npos;
}

// The answers as the page shows them, made once: sanitized, and whether
// each shows anything. One whose markup shows nothing is no answer either.
struct ShownAnswers {
    std::array<std::string, kQuestionCount + 1> html;
    std::array<bool, kQuestionCount + 1> answered{};

    explicit ShownAnswers(const WizardRecord& record) {
        for (int i = 1; i <= kQuestionCount; ++i) {
            html[i] = shown_answer(record, i);
            answered[i] = has_text(html[i]) || html[i].find("<img") != std::string::npos;
        }
    }
};

// An unanswered question says so, quietly, rather than leaving an empty box.
std::string answer_element(const ShownAnswers& answers, int i) {
    if (!answers.answered[i]) return "<div class=\"answer none\">（未回答）</div>";
    return "<div class=\"answer\">" + answers.html[i] + "</div>";
}

std::string item_id(int i) {
    return "q" + std::to_string(i);
}

// The table designs number the questions themselves, so they drop the lead;
// the number is the question's link. "A" is the design's decoration.
std::string table_item(const WizardRecord& record, const ShownAnswers& answers, int i) {
    const std::string text = shown_question(question_without_lead(record.questions[i].view()));
    const std::string number = std::to_string(i);
    return "<a class=\"number\" href=\"#" + item_id(i) + "\">" + number + "</a>" +
           question_element(text, has_text(text)) +
           "\n<span class=\"label\" aria-hidden=\"true\">A</span>" + answer_element(answers, i);
}

// The other designs show the whole question, with a link mark beside it.
std::string plain_item(const WizardRecord& record, const ShownAnswers& answers, int i) {
    const std::string text = shown_question(record.questions[i].view());
    return question_element(text, has_text(text)) + "<a class=\"self\" href=\"#" + item_id(i) +
           "\" aria-label=\"質問" + std::to_string(i) + "へのリンク\">#</a>\n" +
           answer_element(answers, i);
}

bool shown(const WizardRecord& record, const ShownAnswers& answers, int i) {
    return !record.skip_empty || answers.answered[i];
}

constexpr int kItemsBetweenBackLinks = 10;

// The hundred numbers at the top, each a link to its item; an answered one
// marked as the wizard's question list marks it.
std::string numbers(const WizardRecord& record, const ShownAnswers& answers) {
    std::string out = "<nav class=\"numbers\" id=\"numbers\" aria-label=\"質問の一覧\">\n";
    for (int i = 1; i <= kQuestionCount; ++i) {
        if (!shown(record, answers, i)) continue;
        const std::string number = std::to_string(i);
        const bool done = answers.answered[i];
        out += "<a href=\"#" + item_id(i) + "\"" + (done ? " class=\"done\"" : "") +
               " aria-label=\"" + number + (done ? " 回答済み" : " 未回答") + "\">" + number +
               "</a>";
        if (i % kItemsBetweenBackLinks == 0) out += "\n";
    }
    return out + "</nav>\n";
}

std::string items(const WizardRecord& record, const ShownAnswers& answers, const Design& design) {
    std::string out = "<ol class=\"items\">\n";
    int written = 0;
    for (int i = 1; i <= kQuestionCount; ++i) {
        if (!shown(record, answers, i)) continue;
        out += "<li class=\"item\" id=\"" + item_id(i) + "\">\n";
        out += design.family == Family::table ? table_item(record, answers, i)
                                              : plain_item(record, answers, i);
        if (++written % kItemsBetweenBackLinks == 0) {
            out += "\n<a class=\"back\" href=\"#numbers\">質問の一覧へ</a>";
        }
        out += "\n</li>\n";
    }
    return out + "</ol>\n";
}

// Whose page it is, under the title, when the user said.
std::string profile(const WizardRecord& record) {
    const std::string name = one_line(record.profile.name);
    const std::string bio = one_line(record.profile.bio);
    if (name.empty() && bio.empty()) return {};
    std::string out = "<div class=\"profile\">";
    if (!name.empty()) out += "<p class=\"owner\">" + html::escape(name) + "</p>";
    if (!bio.empty()) out += "<p class=\"bio\">" + html::escape(bio) + "</p>";
    return out + "</div>\n";
}

std::string body(const WizardRecord& record, const Design& design) {
    const std::string title = "<h1>" + plain(record.set_name) + "</h1>\n" + profile(record);
    const std::string credit = credit_link(record);
    const ShownAnswers answers(record);
    std::string out = "<body>\n<main>\n";
    if (design.family == Family::table) {
        // The title row names the provider, as the classic table does.
        out += "<div class=\"sheet\">\n<header class=\"title\">\n" + title;
        if (!credit.empty()) out += "<p class=\"credit\">配布元 " + credit + "</p>\n";
        out +=
            "</header>\n" + numbers(record, answers) + items(record, answers, design) + "</div>\n";
    } else {
        out += title + numbers(record, answers) + items(record, answers, design);
        if (!credit.empty()) out += "<p class=\"credit\">[ 提供 : " + credit + " ]</p>\n";
    }
    out += "</main>\n";
    out += "<script type=\"application/json\" id=\"mirevo-record\">" + record_json(record) +
           "</script>\n";
    return out + "</body>\n</html>\n";
}

}  // namespace

std::string card_address(std::string_view page_url) {
    std::string_view url = page_url.substr(0, page_url.find_first_of("?#"));
    const std::size_t slash = url.rfind('/');
    std::string_view file = url.substr(slash + 1);
    url.remove_suffix(file.size());
    for (const std::string_view extension : {".html", ".htm"}) {
        if (file.ends_with(extension)) file.remove_suffix(extension.size());
    }
    return std::string(url) + card_file_name(file.empty() ? "index" : file);
}

std::string card_file_name(std::string_view page_stem) {
    return std::string(page_stem) + "-card.png";
}

std::string render_modern_page(const WizardRecord& record) {
    const Design* design = find_design(record.design.view());
    // The wizard and the command line always name one of the twelve.
    const Design& shown = design ? *design : designs()[0];
    return head(record, shown) + body(record, shown);
}

}  // namespace mirevo::writer
