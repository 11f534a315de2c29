#include "writer/modern/modern_page.h"

#include <string>

#include "html/sanitizer.h"
#include "text/encoding.h"
#include "text/sjis.h"
#include "writer/designs.h"
#include "writer/modern/palette.h"
#include "writer/modern/record_json.h"
#include "writer/modern/stylesheet.h"
#include "writer/page_encoding.h"
#include "writer/page_render.h"

namespace mirevo::writer {

namespace {

// The set file's lines reach the record with their line ends; they end the
// line in the classic page, but are no part of the text.
std::string_view without_line_end(std::string_view sjis) {
    while (!sjis.empty() && (sjis.back() == '\n' || sjis.back() == '\r')) sjis.remove_suffix(1);
    return sjis;
}

// A text of the record as plain text, for the head and the title: tags dropped
// to their text, entities as characters, on one line, then escaped.
std::string plain(std::string_view sjis, bool in_attribute = false) {
    std::string text = html::to_text(encoding::to_utf8(sjis));
    for (char& c : text) {
        if (c == '\n' || c == '\t') c = ' ';
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    return html::escape(text, in_attribute);
}

// A text of the record as the page shows it: sanitized HTML. Questions hold
// their line breaks as two-character escapes.
std::string shown_question(std::string_view sjis) {
    return html::sanitize(
        encoding::to_utf8(sjis::replace_all(without_line_end(sjis), sjis::kLineBreakEscape, "\n")));
}

std::string shown_answer(std::string_view sjis) {
    return html::sanitize(encoding::to_utf8(sjis));
}

// The page's icon, inline so that no request for it can fail on a static host:
// a rounded square of the design's accent colour.
std::string icon_link(const Design& design) {
    std::string colour = hex(light_palette(design).accent);
    colour.replace(0, 1, "%23");
    return "<link rel=\"icon\" href=\"data:image/svg+xml,"
           "%3Csvg%20xmlns=%22http://www.w3.org/2000/svg%22%20viewBox=%220%200%2016%2016%22%3E"
           "%3Crect%20width=%2216%22%20height=%2216%22%20rx=%223%22%20fill=%22" +
           colour +
           "%22/%3E%3Ccircle%20cx=%228%22%20cy=%228%22%20r=%223%22%20fill=%22%23fff%22/%3E"
           "%3C/svg%3E\">\n";
}

std::string head(const WizardRecord& record, const Design& design) {
    const std::string title = plain(record.set_name);
    const std::string title_attribute = plain(record.set_name, true);
    const std::string description = "「" + title_attribute + "」への回答";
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
                      description +
                      "\">\n"
                      "<meta name=\"generator\" content=\"" +
                      std::string(kGenerator) + "\">\n";
    if (record.noindex) out += "<meta name=\"robots\" content=\"noindex, nofollow, noarchive\">\n";
    out += "<meta property=\"og:title\" content=\"" + title_attribute +
           "\">\n"
           "<meta property=\"og:description\" content=\"" +
           description +
           "\">\n"
           "<meta property=\"og:type\" content=\"article\">\n"
           "<meta property=\"og:locale\" content=\"ja_JP\">\n"
           "<meta name=\"twitter:card\" content=\"summary\">\n"
           "<meta name=\"twitter:title\" content=\"" +
           title_attribute +
           "\">\n"
           "<meta name=\"twitter:description\" content=\"" +
           description + "\">\n";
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

std::string table_item(const WizardRecord& record, int i) {
    // The table designs number the questions themselves, so they drop the lead.
    const std::string text = shown_question(question_without_lead(record.questions[i].view()));
    const std::string number = std::to_string(i);
    return question_element("<span class=\"number\">" + number +
                                "</span><span class=\"question-text\">" + text + "</span>",
                            true) +
           "\n<div class=\"reply\"><span class=\"label\">A</span><div class=\"answer\">" +
           shown_answer(record.answers[i].view()) + "</div></div>";
}

std::string plain_item(const WizardRecord& record, int i) {
    const std::string text = shown_question(record.questions[i].view());
    return question_element(text, has_text(text)) + "\n<div class=\"answer\">" +
           shown_answer(record.answers[i].view()) + "</div>";
}

std::string items(const WizardRecord& record, const Design& design) {
    std::string out = "<ol class=\"items\">\n";
    for (int i = 1; i <= kQuestionCount; ++i) {
        out += "<li class=\"item\" id=\"q" + std::to_string(i) + "\">\n";
        out += design.family == Family::table ? table_item(record, i) : plain_item(record, i);
        out += "\n</li>\n";
    }
    return out + "</ol>\n";
}

std::string body(const WizardRecord& record, const Design& design) {
    const std::string title = "<h1>" + plain(record.set_name) + "</h1>\n";
    const std::string credit = credit_link(record);
    std::string out = "<body>\n<main>\n";
    if (design.family == Family::table) {
        // The title row names the provider, as the classic table does.
        out += "<div class=\"sheet\">\n<header class=\"title\">\n" + title;
        if (!credit.empty()) out += "<p class=\"credit\">配布元 " + credit + "</p>\n";
        out += "</header>\n" + items(record, design) + "</div>\n";
    } else {
        out += title + items(record, design);
        if (!credit.empty()) out += "<p class=\"credit\">[ 提供 : " + credit + " ]</p>\n";
    }
    out += "</main>\n";
    out += "<script type=\"application/json\" id=\"mirevo-record\">" + record_json(record) +
           "</script>\n";
    return out + "</body>\n</html>\n";
}

}  // namespace

std::string render_modern_page(const WizardRecord& record) {
    const Design* design = find_design(record.design.view());
    // The wizard and the command line always name one of the twelve.
    const Design& shown = design ? *design : designs()[0];
    return head(record, shown) + body(record, shown);
}

}  // namespace mirevo::writer
