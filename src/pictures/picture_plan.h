#pragma once

// The texts of the pictures laid out with Qt, measured for the core's plan
// (share/picture_plan.h), which decides where everything goes.

#include <deque>
#include <vector>

#include "pictures/answer_pictures.h"
#include "pictures/paragraph.h"
#include "pictures/picture_look.h"
#include "pictures/picture_texts.h"

namespace mirevo::pictures {

using share::kContentBottom;
using share::kContentWidth;
using share::kCreditGap;
using share::kFootArea;
using share::kFootBottom;
using share::kSide;
using share::kTitleGap;
using share::kTop;
using share::Measure;
using share::PlanItem;
using share::Run;

// A question and its answer, laid out.
struct Item {
    Item(const ItemText& text, int question_width, int answer_width);
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    int lines() const { return question.lines() + answer.lines(); }
    // As the core's plan takes it.
    PlanItem measured() const;

    int number;  // 1 to 100
    Paragraph question;
    Paragraph answer;
};

// The pictures `items` fill: the core's plan of what Qt measured.
std::vector<Sheet> plan_sheets(const Measure& measure, const std::deque<Item>& items,
                               int title_height, int credit_height);

}  // namespace mirevo::pictures
