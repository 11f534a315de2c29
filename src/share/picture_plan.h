#pragma once

// What goes on which picture when the answers are posted as pictures: the
// pictures' geometry, each design family's look as numbers, and the plan
// that fills the pictures top to bottom. Free of any toolkit, so that the
// desktop and the browser follow one set of rules: the core wraps the texts
// (line_wrap.h, with widths each side measures with its own means) and
// hands the planner how many lines each text takes, and their pitch
// (picture_layout.h puts the two together).

#include <cstdint>
#include <vector>

#include "writer/designs.h"

namespace mirevo::share {

inline constexpr int kWidth = 1080;
inline constexpr int kMaxHeight = 1350;
inline constexpr int kMinTextPixels = 32;  // reads on a phone at 1080 wide
// A set that fits on one picture is cut to its content, but no wider than
// 1.91:1, the widest picture the feeds show whole.
inline constexpr int kMinHeight = 566;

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

// --- The look of each design family, as numbers --------------------------------

enum class Stroke : std::uint8_t { none, solid, doubled, dotted };
enum class Ink : std::uint8_t { accent, rule };  // which palette colour an edge takes

struct Edge {
    Stroke stroke = Stroke::none;
    int width = 0;
    Ink ink = Ink::accent;
};

// A question's or an answer's box: its edges and padding. A question's bottom
// edge is inside its box; an answer's closes the last answer on a picture.
struct BoxLook {
    Edge left, right, bottom;
    int pad_x = 0;
    int pad_y = 0;
};

enum class TitleLook : std::uint8_t {
    row,     // a coloured row heading the table
    plain,   // centred text
    banner,  // centred in a bordered box of the key colour
};

struct FamilyLook {
    TitleLook title;
    BoxLook question;
    BoxLook answer;
    int cell_width;  // the table's number and "A" cells beside the boxes; 0: none
    int hairline;    // the table's gaps between cells, where the accent shows; 0: none
    int item_gap;    // between an answer and the next question
    bool star;       // a star before each question
};

const FamilyLook& look_of(writer::Family family);

// The kinds of text on a picture, each in one size and weight.
enum class TextRole : std::uint8_t { title, question, answer, credit, small };

struct TextStyle {
    int pixels;
    bool bold;
    int pitch;  // distance between lines, at least
};

const TextStyle& style_of(TextRole role);

// --- The plan ------------------------------------------------------------------

// Lines [first, first + count) of a laid-out text.
struct LineRange {
    int first = 0;
    int count = 0;
    bool operator==(const LineRange&) const = default;
};

// A question with its answer as placed on one picture: whole, or the part of
// one too tall for a picture. A part that carries on an answer has no
// question lines.
struct Piece {
    int question = 0;  // 1 to 100
    LineRange question_lines;
    LineRange answer_lines;
    int top = 0;  // y of its first box on the picture
    int height = 0;
    bool operator==(const Piece&) const = default;
};

// What one picture holds, top to bottom.
struct Sheet {
    bool title = false;  // the set title heads it
    std::vector<Piece> pieces;
    bool credit = false;  // the provider's credit closes it
    int credit_top = 0;   // y of the credit, when it is here
    int height = kMaxHeight;
    bool operator==(const Sheet&) const = default;
};

// A text as measured at its width: its lines, all of one pitch.
struct Measured {
    int lines = 0;
    int pitch = 0;
    int height(LineRange range) const { return range.count * pitch; }
};

// A question and its answer, measured.
struct PlanItem {
    int number = 0;  // 1 to 100
    Measured question;
    Measured answer;
    int lines() const { return question.lines + answer.lines; }
};

// Lines [first, first + count) of an item read as one run, question first.
struct Run {
    LineRange question;
    LineRange answer;
};

Run run_of(const PlanItem& item, int first, int count);

// Sizes that follow from the family's look.
struct Measure {
    int box_left() const;  // of the question and answer boxes, right of the table's cells
    int box_width() const;
    // The widths the texts are measured at: `mark_width` is the star's before a question.
    int question_width(int mark_width) const;
    int answer_width() const;
    int question_height(const PlanItem& item, LineRange lines) const;
    int answer_height(const PlanItem& item, LineRange lines) const;
    int run_height(const PlanItem& item, const Run& run) const;
    int title_gap() const { return look.hairline > 0 ? look.hairline : kTitleGap; }
    int frame_top() const { return look.hairline; }
    // Below the last answer on a picture: the table's frame, the framed boxes' closing edge.
    int frame_bottom() const { return look.hairline + look.answer.bottom.width; }

    const FamilyLook& look;
};

// The pictures `items` fill, in order, the first headed by a title
// `title_height` tall (0: none), the last closed by a credit `credit_height`
// tall (0: none). Split only between questions, unless one question with its
// answer is taller than a whole picture (or than the room under the title,
// which never stands alone): then its lines run on from one picture to the
// next. Several pictures share kMaxHeight; a single one is cut to its
// content, kMinHeight at least.
std::vector<Sheet> plan_sheets(const Measure& measure, const std::vector<PlanItem>& items,
                               int title_height, int credit_height);

}  // namespace mirevo::share
