#include "writer/modern/icon.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace mirevo::writer {

namespace {

// A PNG rather than an SVG: a browser reads an SVG icon as a document of its
// own, on the page's main thread, while a phone is still busy with the page.
constexpr int kSize = 16;
constexpr int kSamples = 4;  // per pixel and axis, for smooth edges
// Lengths in eighths of a pixel, so that every sample sits on a whole unit
// and the shapes need no floating point.
constexpr int kUnit = 2 * kSamples;
constexpr int kCorner = 3 * kUnit;  // the square's corner radius
constexpr int kDot = 3 * kUnit;     // the white dot's radius, at the centre
constexpr int kCentre = kSize / 2 * kUnit;

bool within(int dx, int dy, int radius) {
    return dx * dx + dy * dy <= radius * radius;
}

bool in_square(int x, int y) {
    const int far = kSize * kUnit - kCorner;
    return within(x - std::clamp(x, kCorner, far), y - std::clamp(y, kCorner, far), kCorner);
}

// `channel` moved `dot` parts of `square` of the way to white, rounded.
char towards_white(std::uint8_t channel, int dot, int square) {
    return static_cast<char>((channel * (square - dot) + 255 * dot + square / 2) / square);
}

// Rows of RGBA pixels, each after its filter byte (none).
std::string pixels(Colour accent) {
    std::string rows;
    for (int y = 0; y < kSize; ++y) {
        rows += '\0';
        for (int x = 0; x < kSize; ++x) {
            int square = 0;
            int dot = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const int px = (x * kSamples + sx) * 2 + 1;
                    const int py = (y * kSamples + sy) * 2 + 1;
                    square += in_square(px, py);
                    dot += within(px - kCentre, py - kCentre, kDot);
                }
            }
            const int shown = square ? square : 1;
            rows += towards_white(accent.r, dot, shown);
            rows += towards_white(accent.g, dot, shown);
            rows += towards_white(accent.b, dot, shown);
            rows += static_cast<char>(square * 255 / (kSamples * kSamples));
        }
    }
    return rows;
}

void put_u32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

std::uint32_t crc32(std::string_view bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (unsigned char byte : bytes) c = table[(c ^ byte) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::uint32_t adler32(std::string_view bytes) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// A zlib stream of one stored block: the icon is too small for compression
// to be worth a compressor in the program.
std::string stored_zlib(std::string_view data) {
    std::string out = "\x78\x01\x01";
    const auto length = static_cast<std::uint16_t>(data.size());
    const auto inverse = static_cast<std::uint16_t>(~length);
    out += static_cast<char>(length & 0xff);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(inverse & 0xff);
    out += static_cast<char>(inverse >> 8);
    out += data;
    put_u32(out, adler32(data));
    return out;
}

void put_chunk(std::string& png, std::string_view type, std::string_view data) {
    put_u32(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type) + std::string(data);
    png += typed;
    put_u32(png, crc32(typed));
}

std::string base64(std::string_view bytes) {
    static constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16) |
                                (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                                static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out += kDigits[(n >> shift) & 63];
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (left == 2) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += left == 2 ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace

std::string icon_png(Colour accent) {
    std::string header;
    put_u32(header, kSize);
    put_u32(header, kSize);
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", stored_zlib(pixels(accent)));
    put_chunk(png, "IEND", "");
    return png;
}

std::string icon_data_address(Colour accent) {
    return "data:image/png;base64," + base64(icon_png(accent));
}

}  // namespace mirevo::writer
