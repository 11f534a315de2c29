#pragma once

// Byte-string operations over Shift-JIS (code page 932) text. Every length and
// limit counts bytes, but scanning moves over double-byte characters as wholes,
// so a trail byte (which may be 0x5C, as in "ソ") never starts a match and no
// cut splits a character.

#include <cstddef>
#include <string>
#include <string_view>

namespace mirevo::sjis {

// First byte of a two-byte character.
constexpr bool is_lead_byte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Width in bytes of the character starting at `pos` (1 or 2; a lead byte at
// the very end of the text counts as 1).
std::size_t char_width(std::string_view text, std::size_t pos);

// Length of the longest beginning of `text` that is at most `max_bytes` long
// and ends on a character boundary.
std::size_t boundary_at_most(std::string_view text, std::size_t max_bytes);

// The longest beginning of `text` of at most `max_bytes` that splits no character.
std::string_view cut(std::string_view text, std::size_t max_bytes);

// Replaces every occurrence of `from` by `to`, scanning left to right; the
// search goes on behind each replaced part and never starts on a trail byte.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

// The right-most `n` bytes of `text` (all of it when n >= its length, none when n <= 0).
std::string_view right(std::string_view text, long n);

// The four bytes backslash, 'r', backslash, 'n' that mark a line break inside a
// question of a set file.
inline constexpr std::string_view kLineBreakEscape = "\\r\\n";

}  // namespace mirevo::sjis
