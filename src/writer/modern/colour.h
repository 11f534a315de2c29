#pragma once

// Colours of the modern page, and the contrast between them as WCAG 2 counts
// it, so that every text of every design is readable at 4.5:1 or more.

#include <cstdint>
#include <string>
#include <string_view>

namespace mirevo::writer {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

// "#rrggbb" or one of the names the designs use (gray, silver, white, black).
// Throws std::invalid_argument for anything else: the designs are ours.
Colour parse_colour(std::string_view text);

// "#rrggbb".
std::string hex(Colour colour);

// `from` moved `amount` (0 to 1) of the way to `to`, channel by channel.
Colour mix(Colour from, Colour to, double amount);

// The WCAG 2 contrast ratio, 1 to 21.
double contrast(Colour a, Colour b);

// The minimum for text: WCAG's 4.5:1 with room, so that no rendering or
// rounding takes a text to the edge.
inline constexpr double kTextContrast = 5.0;
// The answers are what a reader reads the most: WCAG's enhanced 7:1, with room.
inline constexpr double kAnswerContrast = 7.2;

// `text` unchanged when it reaches `minimum` against `background`; else moved
// the least towards black or white that reaches it.
Colour readable_on(Colour text, Colour background, double minimum = kTextContrast);

// A text colour and the background it is read on.
struct Pair {
    Colour back;
    Colour text;
};

// `pair` unchanged when it reaches `minimum`. Else light text keeps its colour
// and its background darkens, so that a design's light-on-colour look stays;
// dark text darkens on its background. Only when that cannot reach the
// minimum does the other colour move too.
Pair readable_pair(Pair pair, double minimum = kTextContrast);

}  // namespace mirevo::writer
