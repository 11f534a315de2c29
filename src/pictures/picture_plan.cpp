#include "pictures/picture_plan.h"

#include <algorithm>

namespace mirevo::pictures {

Item::Item(const ItemText& text, int question_width, int answer_width)
    : number(text.question),
      question(text.question_text, style_of(TextRole::question), question_width),
      answer(text.answer, style_of(TextRole::answer), answer_width) {}

Run run_of(const Item& item, int first, int count) {
    const int q = item.question.lines();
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

int Measure::question_height(const Item& item, LineRange lines) const {
    if (lines.count == 0) return 0;
    return 2 * look.question.pad_y + item.question.height(lines) + look.question.bottom.width;
}

int Measure::answer_height(const Item& item, LineRange lines) const {
    if (lines.count == 0) return 0;
    return 2 * look.answer.pad_y + item.answer.height(lines);
}

int Measure::run_height(const Item& item, const Run& run) const {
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

    void place(const Item& item);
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
    int fitting_lines(const Item& item, int first) const;
    void add(const Item& item, int first, int count);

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

int Planner::fitting_lines(const Item& item, int first) const {
    int count = 0;
    while (first + count < item.lines() &&
           measure_.run_height(item, run_of(item, first, count + 1)) <= room()) {
        ++count;
    }
    return count;
}

void Planner::add(const Item& item, int first, int count) {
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

void Planner::place(const Item& item) {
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
    const int least = std::min(total, item.question.lines() + kLeastLinesToStart);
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

std::vector<Sheet> plan_sheets(const Measure& measure, const std::deque<Item>& items,
                               int title_height, int credit_height) {
    Planner planner(measure, title_height);
    for (const Item& item : items) planner.place(item);
    if (credit_height > 0) planner.place_credit(credit_height);
    return planner.finish();
}

}  // namespace mirevo::pictures
