#pragma once

// The colours of the twelve designs, by family and colourway (0 to 2, in the
// order each family tests its names). The classic families write them into
// their style rows; the modern edition derives its light and dark palettes
// from them, so that both editions of a design share its colours.

#include <array>
#include <string_view>

namespace mirevo::writer {

struct TableColours {
    std::string_view page;      // page background; also the cells' background and the title's text
    std::string_view text;      // body text
    std::string_view label;     // background of the "A" cells
    std::string_view link;      // links
    std::string_view hover;     // a link under the pointer
    std::string_view question;  // question text
    std::string_view rule;      // seen between the cells, and behind the title row
};

// Ver1, Doz2, Ver3.
inline constexpr std::array<TableColours, 3> kTableColours{{
    {"#d8d0b8", "#500000", "#af6050", "#556b2f", "#af6050", "#556b2f", "#500000"},
    {"#d8d0c8", "#402840", "#808080", "#402840", "#786058", "#402840", "#402840"},
    {"#97b592", "#406b2c", "#ffffcf", "#406b2c", "#766f2e", "#d6ffd0", "#d6ffd0"},
}};

struct FramedColours {
    std::string_view key;         // links, the question bars and their rules
    std::string_view background;  // the page background; empty: the browser's own (white)
};

// The framed family's text colour, and the colour of its bars' text.
inline constexpr std::string_view kFramedText = "#666666";
inline constexpr std::string_view kFramedBarText = "#e9e9e9";

// Blue, green, grey.
inline constexpr std::array<FramedColours, 3> kFramedColours{{
    {"#004080", "#e6eaee"},
    {"#408080", ""},
    {"#666666", "#f4f4f4"},
}};

// Key colours of the banner families: the star family lists blue first, the
// rule family green.
inline constexpr std::array<std::string_view, 3> kStarKeys{"#0080c0", "#009999", "gray"};
inline constexpr std::array<std::string_view, 3> kRuleKeys{"#009900", "#0080c0", "gray"};

}  // namespace mirevo::writer
