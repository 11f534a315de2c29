/*
 * Turns the designs' colour texts into RGB and back, measures WCAG 2 contrast, and moves colours
 * towards black or white until a required contrast is reached. contrast uses luminance, which
 * reads a per-channel linear-light table. first_readable steps mix towards an end colour and tests
 * contrast at each step. readable_on and readable_pair both build on it.
 */
#include "writer/modern/colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace mirevo::writer {

namespace {

// -1 marks a non-hex character, so parse_colour can reject the text.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A channel's light, from a table made once: the palettes ask it thousands
// of times a page while they look for readable colours.
double linear(std::uint8_t channel) {
    static const std::array<double, 256> kLinear = [] {
        std::array<double, 256> table{};
        for (std::size_t i = 0; i < table.size(); ++i) {
            const double c = double(i) / 255.0;
            // The sRGB curve: channel 10 gives c ≈ 0.039, which is below 0.04045, so the linear
            // branch gives about 0.0030.
            table[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return kLinear[channel];
}

double luminance(Colour c) {
    // Green weighs most and blue least, so that equal channel values give different light.
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double distance(Colour a, Colour b) {
    const auto d = [](int x, int y) { return double(x - y) * double(x - y); };
    return std::sqrt(d(a.r, b.r) + d(a.g, b.g) + d(a.b, b.b));
}

// The first step on the way from `text` to `end` that reaches `minimum`, or
// nothing when even `end` does not.
std::optional<Colour> first_readable(Colour text, Colour end, Colour background, double minimum) {
    // Each step moves 1/256 of the way, and step 256 is `end` itself, so a nullopt means even
    // `end` falls short.
    constexpr int kSteps = 256;
    for (int step = 1; step <= kSteps; ++step) {
        const Colour moved = mix(text, end, double(step) / kSteps);
        if (contrast(moved, background) >= minimum) return moved;
    }
    return std::nullopt;
}

}  // namespace

Colour parse_colour(std::string_view text) {
    if (text == "gray") return {128, 128, 128};
    if (text == "silver") return {192, 192, 192};
    if (text == "white") return {255, 255, 255};
    if (text == "black") return {0, 0, 0};
    // Digits may be of either case; "#12345g" breaks out of the loop and reaches the throw.
    if (text.size() == 7 && text[0] == '#') {
        int channels[3];
        for (int i = 0; i < 3; ++i) {
            const int high = hex_digit(text[1 + 2 * i]);
            const int low = hex_digit(text[2 + 2 * i]);
            if (high < 0 || low < 0) break;
            channels[i] = high * 16 + low;
            // A colour is returned only after all three channels have parsed.
            if (i == 2) {
                return {std::uint8_t(channels[0]), std::uint8_t(channels[1]),
                        std::uint8_t(channels[2])};
            }
        }
    }
    throw std::invalid_argument("not a colour: " + std::string(text));
}

std::string hex(Colour colour) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "#";
    for (const std::uint8_t channel : {colour.r, colour.g, colour.b}) {
        // For example, channel 171 (0xab) writes 'a' then 'b'.
        out += kDigits[channel >> 4];
        out += kDigits[channel & 15];
    }
    return out;
}

Colour mix(Colour from, Colour to, double amount) {
    const auto channel = [amount](std::uint8_t a, std::uint8_t b) {
        // The channels promote to int, so `b - a` may be negative; mixing 0 and 255 at 0.5 rounds
        // 127.5 to 128.
        return std::uint8_t(std::lround(a + (b - a) * std::clamp(amount, 0.0, 1.0)));
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

double contrast(Colour a, Colour b) {
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps the ratio finite: black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour readable_on(Colour text, Colour background, double minimum) {
    if (contrast(text, background) >= minimum) return text;
    const std::optional<Colour> darker = first_readable(text, {0, 0, 0}, background, minimum);
    const std::optional<Colour> lighter =
        first_readable(text, {255, 255, 255}, background, minimum);
    // When both directions reach the minimum, the one nearer the original in RGB distance wins,
    // and a tie goes to the darker one.
    if (darker && lighter) {
        return distance(text, *darker) <= distance(text, *lighter) ? *darker : *lighter;
    }
    // One of black and white always reaches 4.5:1; a higher minimum may not be reachable.
    if (darker) return *darker;
    if (lighter) return *lighter;
    // When neither direction reaches it, the pure black or white that contrasts more is used.
    return contrast({0, 0, 0}, background) >= contrast({255, 255, 255}, background)
               ? Colour{0, 0, 0}
               : Colour{255, 255, 255};
}

Pair readable_pair(Pair pair, double minimum) {
    if (contrast(pair.text, pair.back) >= minimum) return pair;
    // When both luminances are equal, the text counts as dark, and so the text is what darkens.
    const bool light_text = luminance(pair.text) > luminance(pair.back);
    if (light_text) {
        if (const auto back = first_readable(pair.back, {0, 0, 0}, pair.text, minimum)) {
            return {*back, pair.text};
        }
    } else if (const auto text = first_readable(pair.text, {0, 0, 0}, pair.back, minimum)) {
        return {pair.back, *text};
    }
    // The background is kept, and the text may move either towards black or towards white.
    return {pair.back, readable_on(pair.text, pair.back, minimum)};
}

}  // namespace mirevo::writer
