#pragma once

// Conversions that carry Shift-JIS bytes that do not decode (a lead byte cut
// from its trail) through UTF-8 and back unchanged, for a copy of the record
// that must read back byte for byte, such as the modern page's embedded
// record. Each such byte is the private-use character U+10FE00 + the byte,
// which CP932 never decodes to; everything else converts as encoding.h says.

#include <string>
#include <string_view>

namespace mirevo::encoding {

std::string to_utf8_keeping_bytes(std::string_view sjis);
std::string to_sjis_keeping_bytes(std::string_view utf8);

}  // namespace mirevo::encoding
