/*
 * Lays out a wizard record's texts as pictures and writes that layout out as JSON.
 * lay_out_pictures turns the record's Shift-JIS HTML texts into trimmed UTF-8 and wraps each with
 * wrap_lines, measuring through one cache per text role. It then gives each item's line counts and
 * pitches to plan_sheets, which decides the sheets. layout_json walks the finished layout into one
 * JSON object by appending to a string, recomputing each piece's question and answer heights with
 * the layout's Measure.
 */
#include "share/picture_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "html/sanitizer.h"
#include "record/answer_form.h"
#include "text/encoding.h"
#include "text/json_text.h"
#include "text/line_end.h"
#include "text/sjis.h"
#include "writer/page_render.h"

namespace mirevo::share {

namespace {

using text::without_line_end;

// --- The texts ------------------------------------------------------------------

// The UTF-8 spaces a text may end with: ASCII's, the no-break and the ideographic space.
std::size_t trailing_space(std::string_view text) {
    // Gives the byte length of just the last space, so that callers strip one at a time; for
    // "a\xE3\x80\x80 " the loop in trimmed_lines removes 1 byte, then 3.
    if (text.empty()) return 0;
    // '\n' counts as a space here, so trailing blank lines go with the trailing spaces.
    if (std::string_view(" \t\n\r\v\f").find(text.back()) != std::string_view::npos) return 1;
    if (text.ends_with("\xC2\xA0")) return 2;
    if (text.ends_with("\xE3\x80\x80")) return 3;
    return 0;
}

// Blank lines and spaces around a text would only take room on the picture;
// leading spaces on the first line are kept, as an indent someone typed.
std::string trimmed_lines(std::string_view text) {
    while (const std::size_t space = trailing_space(text)) text.remove_suffix(space);
    while (text.starts_with('\n')) text.remove_prefix(1);
    return std::string(text);
}

// Used for the title and provider, which are shown on one line: "\n  Name\n" becomes "   Name "
// and then "Name", losing the leading spaces that trimmed_lines keeps.
std::string one_line(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    const std::string trimmed = trimmed_lines(text);
    std::string_view view = trimmed;
    while (!view.empty()) {
        if (view.starts_with(' ') || view.starts_with('\t')) {
            view.remove_prefix(1);
        } else if (view.starts_with("\xC2\xA0")) {
            view.remove_prefix(2);
        } else if (view.starts_with("\xE3\x80\x80")) {
            view.remove_prefix(3);
        } else {
            break;
        }
    }
    return std::string(view);
}

// Decodes the Shift-JIS bytes to UTF-8 first, then reduces the HTML to plain text.
std::string utf8_text(std::string_view sjis_html) {
    return html::to_text(encoding::to_utf8(sjis_html));
}

// The line-break escape is replaced while the text is still Shift-JIS, so the HTML conversion then
// sees real "\n" breaks.
std::string question_text(std::string_view sjis, bool drop_lead) {
    std::string_view question = without_line_end(sjis);
    if (drop_lead) question = writer::question_without_lead(question);
    return trimmed_lines(utf8_text(sjis::replace_all(question, sjis::kLineBreakEscape, "\n")));
}

// Each question once, the first time it is named; none named: all.
std::vector<int> chosen(const std::vector<int>& questions) {
    // Only an empty request means all: {0} or {101} gives no questions, and {3, 0, 3, 7} gives {3,
    // 7}.
    std::vector<int> out;
    // One slot past kQuestionCount, so a question number indexes it directly.
    std::array<bool, kQuestionCount + 1> taken{};
    for (int q : questions) {
        if (q < 1 || q > kQuestionCount || taken[q]) continue;
        taken[q] = true;
        out.push_back(q);
    }
    if (questions.empty()) {
        for (int q = 1; q <= kQuestionCount; ++q) out.push_back(q);
    }
    return out;
}

// `keep_empty`: an empty text is one empty line, as a box with nothing typed in it;
// else it has no lines and takes no room.
PictureText wrapped(std::string text, TextRole role, int width, const RoleAdvance& advance,
                    bool keep_empty = false) {
    PictureText out;
    out.text = std::move(text);
    // The pitch is set even for a text left without lines, whose height is then 0.
    out.pitch = style_of(role).pitch;
    if (out.text.empty() && !keep_empty) return out;
    out.lines =
        wrap_lines(out.text, width, [&](std::string_view piece) { return advance(role, piece); });
    return out;
}

}  // namespace

std::string_view PictureText::line(int index) const {
    const TextLine& at = lines.at(static_cast<std::size_t>(index));
    // at() throws on an index outside the lines; the view points into `text` and lives only as
    // long as this PictureText.
    return std::string_view(text).substr(at.begin, at.end - at.begin);
}

double PictureText::widest() const {
    double widest = 0;
    // A text with no lines is 0 wide.
    for (const TextLine& at : lines) widest = std::max(widest, at.width);
    return widest;
}

int PictureLayout::title_width() const {
    // Row and banner titles lose their padding and border on both sides: kContentWidth - 2 * (40 +
    // 3), that is 86 pixels narrower.
    return look.title == TitleLook::plain ? kContentWidth
                                          : kContentWidth - 2 * (kTitlePadX + kBannerBorder);
}

int PictureLayout::title_height() const {
    // An empty title was wrapped with no lines, so it takes no room in any look.
    if (title.empty()) return 0;
    switch (look.title) {
        case TitleLook::row:
            return title.height() + 2 * kTitlePadY;
        case TitleLook::banner:
            // One title line of pitch 66 in a banner gives 66 + 2 * (14 + 3) = 100.
            return title.height() + 2 * (kTitlePadY + kBannerBorder);
        case TitleLook::plain:
            return title.height();
    }
    return 0;
}

int PictureLayout::credit_height() const {
    // An empty provider or address has no lines and adds 0, so an absent credit has height 0 and
    // plan_sheets does not place it.
    return provider.height() + address.height();
}

const PictureItem& PictureLayout::item(int question) const {
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const PictureItem& i) { return i.number == question; });
    // add_sheets asks only for numbers taken from pieces that plan_sheets built from these same
    // items.
    return *found;
}

const writer::Design& picture_design(const WizardRecord& record) {
    const writer::Design* design = writer::find_design(record.design.view());
    // A record whose design name find_design does not know falls back to the first design.
    return design ? *design : writer::designs()[0];
}

PictureLayout lay_out_pictures(const WizardRecord& record, const std::vector<int>& questions,
                               const RoleAdvance& measure_text) {
    // Each piece measured once per font: a set repeats its characters and
    // words, and in the browser each measure crosses into JavaScript.
    std::vector<CachedAdvance> cached;
    // The cache is filled in TextRole order, so the role's value indexes its cache below; this
    // order must follow the enum's.
    for (const TextRole role : {TextRole::title, TextRole::question, TextRole::answer,
                                TextRole::credit, TextRole::small}) {
        cached.emplace_back(
            [&measure_text, role](std::string_view text) { return measure_text(role, text); });
    }
    // Captures `cached` by reference; the vector is not grown after this, so the references it
    // holds stay valid while the layout is built.
    const RoleAdvance advance = [&](TextRole role, std::string_view text) {
        return cached.at(static_cast<std::size_t>(role))(text);
    };
    const writer::Family family = picture_design(record).family;
    const FamilyLook& look = look_of(family);
    PictureLayout layout{.family = family, .look = look, .measure = Measure{look}};
    if (look.star)
        layout.mark = static_cast<int>(std::ceil(advance(TextRole::question, kStarMark)));
    layout.title_align = look.title == TitleLook::row ? Align::left : Align::centre;
    layout.title = wrapped(one_line(utf8_text(record.set_name)), TextRole::title,
                           layout.title_width(), advance);

    std::string provider = one_line(utf8_text(without_line_end(record.provider_name.view())));
    // As on the page, only a web address is shown; a name-less provider is named by it.
    std::string address =
        html::http_address(encoding::to_utf8(without_line_end(record.provider_url.view())));
    // With no name, the address takes the provider's place and its own line stays empty, so it is
    // not shown twice.
    if (provider.empty()) {
        provider = std::move(address);
        address.clear();
    }
    if (!provider.empty()) provider = "提供 : " + provider;
    layout.provider = wrapped(std::move(provider), TextRole::credit, kContentWidth, advance);
    layout.address = wrapped(std::move(address), TextRole::small, kContentWidth, advance);

    // Only a look with a numbered cell drops the question's lead.
    const bool drop_lead = look.cell_width > 0;
    const int question_width = layout.measure.question_width(layout.mark);
    const int answer_width = layout.measure.answer_width();
    std::vector<PlanItem> plan_items;
    for (const int q : chosen(questions)) {
        PictureItem& item = layout.items.emplace_back();
        item.number = q;
        item.question = wrapped(question_text(record.questions[q].view(), drop_lead),
                                TextRole::question, question_width, advance, true);
        item.answer = wrapped(trimmed_lines(html::to_text(answer_utf8(record, q))),
                              TextRole::answer, answer_width, advance, true);
        // plan_items keeps the same order as layout.items, one entry per chosen question.
        plan_items.push_back(item.measured());
    }
    layout.sheets =
        plan_sheets(layout.measure, plan_items, layout.title_height(), layout.credit_height());
    return layout;
}

// --- As JSON ---------------------------------------------------------------------

namespace {

void add_string(std::string& out, std::string_view text) {
    out += json::quoted(text);
}

// Whole numbers only: the widths go out rounded up, as the pictures use them.
void add_number(std::string& out, int value) {
    out += std::to_string(value);
}

void add_key(std::string& out, std::string_view key) {
    // Every object is opened with '{' before its first key, so the comma goes before all keys but
    // the first.
    if (out.back() != '{') out += ',';
    add_string(out, key);
    out += ':';
}

void add_text(std::string& out, const PictureText& text) {
    out += '{';
    add_key(out, "pitch");
    add_number(out, text.pitch);
    add_key(out, "widest");
    // Widths go out rounded up: a widest line of 412.3 is written as 413.
    add_number(out, static_cast<int>(std::ceil(text.widest())));
    add_key(out, "lines");
    out += '[';
    for (int i = 0; i < text.line_count(); ++i) {
        if (i > 0) out += ',';
        add_string(out, text.line(i));
    }
    out += "]}";
}

// Each table is indexed by its enum's value and must follow the enum's order; at() throws if a
// value falls past the end.
constexpr std::array<const char*, 4> kStrokes{"none", "solid", "double", "dotted"};
constexpr std::array<const char*, 3> kTitles{"row", "plain", "banner"};
constexpr std::array<const char*, 4> kFamilies{"table", "framed", "star", "rule"};
constexpr std::array<const char*, 3> kAligns{"left", "centre", "right"};

void add_edge(std::string& out, std::string_view key, const Edge& edge) {
    add_key(out, key);
    out += '{';
    add_key(out, "stroke");
    add_string(out, kStrokes.at(static_cast<std::size_t>(edge.stroke)));
    add_key(out, "width");
    add_number(out, edge.width);
    add_key(out, "ink");
    // Every ink other than accent is written as "rule".
    add_string(out, edge.ink == Ink::accent ? "accent" : "rule");
    out += '}';
}

void add_box(std::string& out, std::string_view key, const BoxLook& box) {
    add_key(out, key);
    out += '{';
    add_edge(out, "left", box.left);
    add_edge(out, "right", box.right);
    add_edge(out, "bottom", box.bottom);
    add_key(out, "padX");
    add_number(out, box.pad_x);
    add_key(out, "padY");
    add_number(out, box.pad_y);
    out += '}';
}

void add_range(std::string& out, std::string_view key, LineRange range) {
    add_key(out, key);
    out += '[';
    add_number(out, range.first);
    out += ',';
    add_number(out, range.count);
    out += ']';
}

void add_look(std::string& out, const PictureLayout& layout) {
    const FamilyLook& look = layout.look;
    add_key(out, "look");
    out += '{';
    add_key(out, "title");
    add_string(out, kTitles.at(static_cast<std::size_t>(look.title)));
    add_box(out, "question", look.question);
    add_box(out, "answer", look.answer);
    // The star flag goes out as 1 or 0 among the whole numbers, so the look's plain fields share
    // one loop.
    for (const auto& [key, value] : {std::pair<const char*, int>{"cellWidth", look.cell_width},
                                     {"hairline", look.hairline},
                                     {"itemGap", look.item_gap},
                                     {"star", look.star ? 1 : 0},
                                     {"boxLeft", layout.measure.box_left()},
                                     {"boxWidth", layout.measure.box_width()},
                                     {"frameTop", layout.measure.frame_top()},
                                     {"frameBottom", layout.measure.frame_bottom()}}) {
        add_key(out, key);
        add_number(out, value);
    }
    out += '}';
}

void add_styles(std::string& out) {
    add_key(out, "styles");
    out += '[';
    for (const TextRole role : {TextRole::title, TextRole::question, TextRole::answer,
                                TextRole::credit, TextRole::small}) {
        const TextStyle& style = style_of(role);
        // The comma is chosen by the last character, as in add_key, since arrays open with '['.
        if (out.back() != '[') out += ',';
        out += '{';
        add_key(out, "pixels");
        add_number(out, style.pixels);
        add_key(out, "bold");
        out += style.bold ? "true" : "false";
        add_key(out, "pitch");
        add_number(out, style.pitch);
        out += '}';
    }
    out += ']';
}

void add_sheets(std::string& out, const PictureLayout& layout) {
    add_key(out, "sheets");
    out += '[';
    for (const Sheet& sheet : layout.sheets) {
        if (out.back() != '[') out += ',';
        out += '{';
        add_key(out, "title");
        out += sheet.title ? "true" : "false";
        add_key(out, "credit");
        out += sheet.credit ? "true" : "false";
        add_key(out, "creditTop");
        add_number(out, sheet.credit_top);
        add_key(out, "height");
        add_number(out, sheet.height);
        add_key(out, "pieces");
        out += '[';
        for (const Piece& piece : sheet.pieces) {
            // Heights are recomputed from the item's line counts; a range with no lines has height
            // 0.
            const PlanItem item = layout.item(piece.question).measured();
            if (out.back() != '[') out += ',';
            out += '{';
            add_key(out, "question");
            add_number(out, piece.question);
            add_range(out, "questionLines", piece.question_lines);
            add_range(out, "answerLines", piece.answer_lines);
            add_key(out, "top");
            add_number(out, piece.top);
            add_key(out, "height");
            add_number(out, piece.height);
            add_key(out, "questionHeight");
            // For a piece holding only answer lines, the question range is empty and its height
            // comes out 0.
            add_number(out, layout.measure.question_height(item, piece.question_lines));
            add_key(out, "answerHeight");
            add_number(out, layout.measure.answer_height(item, piece.answer_lines));
            out += '}';
        }
        out += "]}";
    }
    out += ']';
}

}  // namespace

std::string layout_json(const PictureLayout& layout) {
    // The object is opened before add_key runs, since add_key reads the string's last character.
    std::string out = "{";
    add_key(out, "family");
    add_string(out, kFamilies.at(static_cast<std::size_t>(layout.family)));
    for (const auto& [key, value] : {std::pair<const char*, int>{"width", kWidth},
                                     {"side", kSide},
                                     {"top", kTop},
                                     {"contentWidth", kContentWidth},
                                     {"footBottom", kFootBottom},
                                     {"bannerBorder", kBannerBorder},
                                     {"titlePadX", kTitlePadX},
                                     {"titlePadY", kTitlePadY},
                                     {"titleHeight", layout.title_height()},
                                     {"mark", layout.mark}}) {
        add_key(out, key);
        add_number(out, value);
    }
    add_key(out, "titleAlign");
    add_string(out, kAligns.at(static_cast<std::size_t>(layout.title_align)));
    add_look(out, layout);
    add_styles(out);
    // Title, provider and address are written in this order, each as pitch, rounded widest width
    // and lines.
    for (const auto& [key, text] :
         {std::pair<const char*, const PictureText*>{"title", &layout.title},
          {"provider", &layout.provider},
          {"address", &layout.address}}) {
        add_key(out, key);
        add_text(out, *text);
    }
    add_key(out, "items");
    out += '[';
    for (const PictureItem& item : layout.items) {
        if (out.back() != '[') out += ',';
        out += '{';
        add_key(out, "number");
        add_number(out, item.number);
        add_key(out, "question");
        add_text(out, item.question);
        add_key(out, "answer");
        add_text(out, item.answer);
        out += '}';
    }
    out += ']';
    add_sheets(out, layout);
    out += '}';
    return out;
}

}  // namespace mirevo::share
