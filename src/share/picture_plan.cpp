#include "share/picture_plan.h"

#include <algorithm>
#include <array>

namespace mirevo::share {

namespace {

constexpr Edge kNone{};
// The page's 3px double rules, 2px dots and 1px lines, at picture scale.
constexpr Edge kDouble{Stroke::doubled, 9, Ink::accent};
constexpr Edge kDots{Stroke::dotted, 5, Ink::rule};
constexpr Edge kLine{Stroke::solid, 3, Ink::accent};

// In Family order: table, framed, star, rule.
constexpr std::array<FamilyLook, 4> kLooks{{
    {.title = TitleLook::row,
     .question = {kNone, kNone, kNone, 28, 16},
     .answer = {kNone, kNone, kNone, 28, 20},
     .cell_width = 96,
     .hairline = 3,
     .item_gap = 3,
     .star = false},
    {.title = TitleLook::plain,
     .question = {kDouble, kDouble, kNone, 32, 14},
     .answer = {kDots, kDots, kDots, 40, 32},
     .cell_width = 0,
     .hairline = 0,
     .item_gap = 0,
     .star = false},
    {.title = TitleLook::banner,
     .question = {kLine, kNone, kLine, 20, 12},
     .answer = {kNone, kNone, kNone, 28, 22},
     .cell_width = 0,
     .hairline = 0,
     .item_gap = 28,
     .star = true},
    {.title = TitleLook::banner,
     .question = {kDouble, kNone, kNone, 22, 12},
     .answer = {kNone, kNone, kNone, 36, 26},
     .cell_width = 0,
     .hairline = 0,
     .item_gap = 28,
     .star = false},
}};

// In TextRole order. Questions a little larger and bold above answers of 36 px;
// nothing below kMinTextPixels.
constexpr std::array<TextStyle, 5> kStyles{{
    {.pixels = 46, .bold = true, .pitch = 66},
    {.pixels = 38, .bold = true, .pitch = 56},
    {.pixels = 36, .bold = false, .pitch = 58},
    {.pixels = 34, .bold = false, .pitch = 50},
    {.pixels = kMinTextPixels, .bold = false, .pitch = 46},
}};

static_assert([] {
    for (const TextStyle& style : kStyles) {
        if (style.pixels < kMinTextPixels) return false;
    }
    return true;
}());

}  // namespace

const FamilyLook& look_of(writer::Family family) {
    return kLooks.at(static_cast<std::size_t>(family));
}

const TextStyle& style_of(TextRole role) {
    return kStyles.at(static_cast<std::size_t>(role));
}

Run run_of(const PlanItem& item, int first, int count) {
    const int q = item.question.lines;
    const int end = first + count;
    return {{std::min(first, q), std::min(end, q) - std::min(first, q)},
            {std::max(first, q) - q, std::max(end, q) - std::max(first, q)}};
}

int Measure::box_left() const {
    return kSide + look.hairline + (look.cell_width > 0 ? look.cell_width + look.hairline : 0);
}

int Measure::box_width() const {
    return kSide + kContentWidth - look.hairline - box_left();
}

int Measure::question_width(int mark_width) const {
    const BoxLook& box = look.question;
    return box_width() - box.left.width - box.right.width - 2 * box.pad_x - mark_width;
}

int Measure::answer_width() const {
    const BoxLook& box = look.answer;
    return box_width() - box.left.width - box.right.width - 2 * box.pad_x;
}

int Measure::question_height(const PlanItem& item, LineRange lines) const {
    if (lines.count == 0) return 0;
    return 2 * look.question.pad_y + item.question.height(lines) + look.question.bottom.width;
}

int Measure::answer_height(const PlanItem& item, LineRange lines) const {
    if (lines.count == 0) return 0;
    return 2 * look.answer.pad_y + item.answer.height(lines);
}

int Measure::run_height(const PlanItem& item, const Run& run) const {
    const int between = run.question.count > 0 && run.answer.count > 0 ? look.hairline : 0;
    return question_height(item, run.question) + between + answer_height(item, run.answer);
}

namespace {

// The fewest answer lines a question too tall for a picture starts with at the
// foot of one; with fewer it starts on the next.
constexpr int kLeastLinesToStart = 3;

// Fills the pictures top to bottom, a question with its answer at a time.
class Planner final {
public:
    Planner(const Measure& measure, int title_height) : measure_(measure), title_(title_height) {
        open();
    }

    void place(const PlanItem& item);
    void place_credit(int height);
    std::vector<Sheet> finish();

private:
    void open();
    Sheet& sheet() { return sheets_.back(); }
    const Sheet& sheet() const { return sheets_.back(); }
    bool fresh() const { return !sheet().title && sheet().pieces.empty(); }
    int gap() const { return sheet().pieces.empty() ? 0 : measure_.look.item_gap; }
    int limit() const { return kContentBottom - measure_.frame_bottom(); }
    int room() const { return limit() - y_ - gap(); }
    int fresh_room() const { return limit() - kTop - measure_.frame_top(); }
    int fitting_lines(const PlanItem& item, int first) const;
    void add(const PlanItem& item, int first, int count);

    const Measure& measure_;
    const int title_;
    std::vector<Sheet> sheets_;
    int y_ = 0;    // where the current picture's pieces end
    int end_ = 0;  // where the credit ends
    bool last_whole_ = false;
};

void Planner::open() {
    const bool first = sheets_.empty() && title_ > 0;
    Sheet sheet;
    sheet.title = first;
    sheets_.push_back(sheet);
    y_ = kTop + measure_.frame_top() + (first ? title_ + measure_.title_gap() : 0);
}

int Planner::fitting_lines(const PlanItem& item, int first) const {
    int count = 0;
    while (first + count < item.lines() &&
           measure_.run_height(item, run_of(item, first, count + 1)) <= room()) {
        ++count;
    }
    return count;
}

void Planner::add(const PlanItem& item, int first, int count) {
    const Run run = run_of(item, first, count);
    const Piece piece{.question = item.number,
                      .question_lines = run.question,
                      .answer_lines = run.answer,
                      .top = y_ + gap(),
                      .height = measure_.run_height(item, run)};
    y_ = piece.top + piece.height;
    sheet().pieces.push_back(piece);
    last_whole_ = count == item.lines();
}

void Planner::place(const PlanItem& item) {
    const int total = item.lines();
    const int whole = measure_.run_height(item, run_of(item, 0, total));
    // It moves whole to the next picture when it fits one; under the title it
    // runs on instead, so that the title never stands alone.
    if (whole > room() && whole <= fresh_room() && !sheet().pieces.empty()) open();
    if (whole <= room()) {
        add(item, 0, total);
        return;
    }
    // Taller than a picture: its lines run on over as many as it takes,
    // starting at the foot of this one when there is room for a few.
    const int least = std::min(total, item.question.lines + kLeastLinesToStart);
    int first = 0;
    while (first < total) {
        int count = fitting_lines(item, first);
        if (first == 0 && count < least && !fresh()) count = 0;
        // A single line taller than a picture is drawn cut rather than lost.
        if (count == 0 && fresh()) count = 1;
        if (count > 0) add(item, first, count);
        first += count;
        if (first < total) open();
    }
}

void Planner::place_credit(int height) {
    const auto fits = [&] {
        return y_ + measure_.frame_bottom() + kCreditGap + height <= kContentBottom;
    };
    // The credit takes the last question along rather than stand alone.
    if (!fits() && last_whole_ && sheet().pieces.size() >= 2) {
        Piece moved = sheet().pieces.back();
        sheet().pieces.pop_back();
        open();
        moved.top = y_;
        y_ += moved.height;
        sheet().pieces.push_back(moved);
    }
    if (!fits()) open();
    sheet().credit = true;
    sheet().credit_top = fresh() ? kTop : y_ + measure_.frame_bottom() + kCreditGap;
    end_ = sheet().credit_top + height;
}

std::vector<Sheet> Planner::finish() {
    // Several pictures share one height, as a carousel shows them; a single
    // one is cut to its content.
    if (sheets_.size() == 1) {
        const int end = sheet().credit ? end_ : y_ + measure_.frame_bottom();
        sheet().height = std::clamp(end + kFootArea, kMinHeight, kMaxHeight);
    }
    return std::move(sheets_);
}

}  // namespace

std::vector<Sheet> plan_sheets(const Measure& measure, const std::vector<PlanItem>& items,
                               int title_height, int credit_height) {
    Planner planner(measure, title_height);
    for (const PlanItem& item : items) planner.place(item);
    if (credit_height > 0) planner.place_credit(credit_height);
    return planner.finish();
}

}  // namespace mirevo::share
