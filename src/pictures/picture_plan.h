#pragma once

// Where everything goes on the pictures: the page's geometry, the sizes of a
// question's and an answer's boxes, and the plan that fills the pictures top
// to bottom.

#include <deque>
#include <vector>

#include "pictures/answer_pictures.h"
#include "pictures/paragraph.h"
#include "pictures/picture_look.h"
#include "pictures/picture_texts.h"

namespace mirevo::pictures {

// Generous margins: a feed rounds the corners and lays its buttons over the edges.
inline constexpr int kSide = 72;
inline constexpr int kTop = 72;
inline constexpr int kContentWidth = kWidth - 2 * kSide;
// Below the content: a gap, the picture's number, and the margin under it.
inline constexpr int kFootBottom = 44;
inline constexpr int kFootArea = 30 + 46 + kFootBottom;
inline constexpr int kContentBottom = kMaxHeight - kFootArea;
inline constexpr int kTitleGap = 44;
inline constexpr int kCreditGap = 36;

// A question and its answer, laid out.
struct Item {
    Item(const ItemText& text, int question_width, int answer_width);
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    int lines() const { return question.lines() + answer.lines(); }

    int number;  // 1 to 100
    Paragraph question;
    Paragraph answer;
};

// Lines [first, first + count) of an item read as one run, question first.
struct Run {
    LineRange question;
    LineRange answer;
};

Run run_of(const Item& item, int first, int count);

// Sizes that follow from the family's look.
struct Measure {
    int box_left() const;  // of the question and answer boxes, right of the table's cells
    int box_width() const;
    int question_width(int mark_width) const;  // of the text in the boxes
    int answer_width() const;
    int question_height(const Item& item, LineRange lines) const;
    int answer_height(const Item& item, LineRange lines) const;
    int run_height(const Item& item, const Run& run) const;
    int title_gap() const { return look.hairline > 0 ? look.hairline : kTitleGap; }
    int frame_top() const { return look.hairline; }
    // Below the last answer on a picture: the table's frame, the framed boxes' closing edge.
    int frame_bottom() const { return look.hairline + look.answer.bottom.width; }

    const FamilyLook& look;
};

// The pictures `items` fill, the first headed by a title `title_height` tall
// (0: none), the last closed by a credit `credit_height` tall (0: none).
std::vector<Sheet> plan_sheets(const Measure& measure, const std::deque<Item>& items,
                               int title_height, int credit_height);

}  // namespace mirevo::pictures
