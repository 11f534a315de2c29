#pragma once

// The modern page's colours for one design, light and dark, derived from the
// design's classic colours (colourways.h). Answers reach kAnswerContrast and
// every other text kTextContrast against the background it is read on; where
// a classic pair does not, readable_pair moves it the least that does.

#include <string>

#include "writer/designs.h"
#include "writer/modern/colour.h"

namespace mirevo::writer {

struct Palette {
    Pair page;      // the page, and the credit below the answers
    Pair title;     // the set title: a row, a bar or a banner
    Pair question;  // a question
    Pair number;    // the table family's number cells
    Pair label;     // the table family's "A" cells
    Pair answer;    // an answer
    Pair chip;      // an answered question's number in the list at the top
    Colour link;    // links in answers and in the credit on the page
    Colour accent;  // rules and borders; the page's icon
    Colour rule;    // the answer boxes' dotted sides (framed family)
    Colour mark;    // the star family's star, on the question's background
    Colour muted;   // 「（未回答）」 in place of an answer, on the answer's background
};

Palette light_palette(const Design& design);
Palette dark_palette(const Design& design);

// The palette as CSS custom properties, "--page-back:#d8d0b8;" and so on.
std::string css_properties(const Palette& palette);

}  // namespace mirevo::writer
