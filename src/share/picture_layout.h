#pragma once

// The pictures of a set laid out: their texts as the pictures show them,
// wrapped into lines by the core's rules (line_wrap.h), and the plan of what
// goes on which picture (picture_plan.h). The one seam is the measure of a
// piece of text in each role's font, which the desktop takes from Qt's font
// metrics and the browser from the canvas, so that both draw the same lines
// on the same pictures.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "record/wizard_record.h"
#include "share/line_wrap.h"
#include "share/picture_plan.h"
#include "writer/designs.h"

namespace mirevo::share {

// The title's banner border, and the padding inside its row or banner.
inline constexpr int kBannerBorder = 3;
inline constexpr int kTitlePadX = 40;
inline constexpr int kTitlePadY = 14;
// Before each question in the star family, in the questions' font.
inline constexpr std::string_view kStarMark = "★ ";

// The advance width of UTF-8 `text` in the font of `role` (style_of(role):
// its pixel size and weight, in the pictures' Japanese font).
using RoleAdvance = std::function<double(TextRole role, std::string_view text)>;

// A text wrapped into lines of one pitch.
struct PictureText {
    std::string text;  // "\n" between its own lines
    std::vector<TextLine> lines;
    int pitch = 0;

    bool empty() const { return text.empty(); }
    int line_count() const { return static_cast<int>(lines.size()); }
    std::string_view line(int index) const;
    int height() const { return line_count() * pitch; }
    double widest() const;
    Measured measured() const { return {line_count(), pitch}; }
};

// A question and its answer as a picture shows them.
struct PictureItem {
    int number = 0;  // 1 to 100
    PictureText question;
    PictureText answer;
    PlanItem measured() const { return {number, question.measured(), answer.measured()}; }
};

enum class Align : std::uint8_t { left, centre, right };

struct PictureLayout {
    writer::Family family;
    const FamilyLook& look;
    Measure measure;
    int mark = 0;  // the star's width before a question, with its space
    PictureText title{};
    Align title_align = Align::left;
    PictureText provider{};  // "提供 : " and the provider, or its address when it has no name
    PictureText address{};   // the provider's web address under its name, when shown
    std::vector<PictureItem> items{};
    std::vector<Sheet> sheets{};

    int title_width() const;
    int title_height() const;
    int credit_height() const;
    const PictureItem& item(int question) const;
};

// The design the pictures take: the record's, or the first when it has none.
const writer::Design& picture_design(const WizardRecord& record);

// The questions `questions` (1 to 100, in the order given, each once, others
// passed over; empty: all) of `record` with their answers, laid out with
// `advance`.
PictureLayout lay_out_pictures(const WizardRecord& record, const std::vector<int>& questions,
                               const RoleAdvance& advance);

// The layout as JSON, for the browser to draw and for comparing plans: the
// family's look, the texts' lines and every picture's pieces.
std::string layout_json(const PictureLayout& layout);

}  // namespace mirevo::share
