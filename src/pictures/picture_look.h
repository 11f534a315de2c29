#pragma once

// How each design family is drawn on the pictures, as data: the modern page's
// styles (writer/modern/stylesheet.cpp) at picture scale, with a body text of
// 36 px where the page has 16 px.

#include <QColor>
#include <cstdint>

#include "writer/designs.h"
#include "writer/modern/colour.h"

namespace mirevo::pictures {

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
    int pitch;  // distance between lines
};

const TextStyle& style_of(TextRole role);

inline QColor qcolour(writer::Colour colour) {
    return {colour.r, colour.g, colour.b};
}

}  // namespace mirevo::pictures
