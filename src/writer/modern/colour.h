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

// The minimum for text, with a little room so that no rounding by a checker
// takes a colour below 4.5:1.
inline constexpr double kTextContrast = 4.55;

// `text` unchanged when it reaches `minimum` against `background`; else moved
// the least towards black or white that reaches it.
Colour readable_on(Colour text, Colour background, double minimum = kTextContrast);

}  // namespace mirevo::writer
