#include "pictures/picture_look.h"

#include <algorithm>
#include <array>

#include "pictures/answer_pictures.h"

namespace mirevo::pictures {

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

static_assert(std::ranges::all_of(kStyles,
                                  [](const TextStyle& s) { return s.pixels >= kMinTextPixels; }));

}  // namespace

const FamilyLook& look_of(writer::Family family) {
    return kLooks.at(static_cast<std::size_t>(family));
}

const TextStyle& style_of(TextRole role) {
    return kStyles.at(static_cast<std::size_t>(role));
}

}  // namespace mirevo::pictures
