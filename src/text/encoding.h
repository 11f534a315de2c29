#pragma once

// Conversion between UTF-8 (what the desktop, file names and the command line
// speak) and Shift-JIS / CP932 (what the record and the page hold), through
// iconv, or where iconv has no CP932 through a table of iconv's CP932 that
// gives the same results (converter.h).

#include <cstddef>
#include <string>
#include <string_view>

namespace mirevo::encoding {

// UTF-8 to CP932. A character CP932 cannot hold (an emoji, a Korean letter) is
// written as a decimal numeric character reference such as "&#128512;", never
// dropped. Malformed UTF-8 bytes become the reference for U+FFFD.
std::string to_sjis(std::string_view utf8);

// CP932 to UTF-8. Bytes that do not decode become U+FFFD, one per byte.
std::string to_utf8(std::string_view sjis);

struct Fitted {
    std::string sjis;  // the converted text, at most the given number of bytes
    bool cut = false;  // true when characters at the end did not fit
};

// Converts as to_sjis does, keeping the longest beginning whose CP932 form is at
// most `max_bytes` long; a character or a character reference is kept whole or not at all.
Fitted to_sjis_within(std::string_view utf8, std::size_t max_bytes);

}  // namespace mirevo::encoding
