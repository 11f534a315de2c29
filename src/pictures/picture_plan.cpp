/*
 * Lays out each question and answer as a Paragraph at its given width, then gives
 * share::plan_sheets only each item's number, line counts and pitches, and that plan decides the
 * sheets.
 */
#include "pictures/picture_plan.h"

namespace mirevo::pictures {

Item::Item(const ItemText& text, int question_width, int answer_width)
    : number(text.question),
      question(text.question_text, style_of(TextRole::question), question_width),
      answer(text.answer, style_of(TextRole::answer), answer_width) {}

PlanItem Item::measured() const {
    return {number, {question.lines(), question.pitch()}, {answer.lines(), answer.pitch()}};
}

std::vector<Sheet> plan_sheets(const Measure& measure, const std::deque<Item>& items,
                               int title_height, int credit_height) {
    // Items are measured in order, so each plan entry's position matches its item's index.
    std::vector<PlanItem> measured;
    measured.reserve(items.size());
    for (const Item& item : items) measured.push_back(item.measured());
    return share::plan_sheets(measure, measured, title_height, credit_height);
}

}  // namespace mirevo::pictures
