#pragma once

// The page in the encoding it is published in. Shift-JIS is the page as the
// wizard has always written it; UTF-8 is for hosts that serve every page as
// UTF-8, where an undeclared Shift-JIS page shows as mojibake.

#include <string>
#include <string_view>

namespace mirevo::writer {

enum class PageEncoding { shift_jis, utf8 };

// The line that declares a UTF-8 page, put right after the <HEAD> line.
inline constexpr std::string_view kUtf8Declaration = "<META charset=\"UTF-8\">";

// `sjis_page` (as render_page gives it) in `encoding`: unchanged for
// shift_jis; for utf8 every byte converted, line ends and character
// references as they are, with kUtf8Declaration and CR LF as a line of its own
// after the <HEAD> line. Throws std::invalid_argument when a UTF-8 page is
// asked for a text that has no <HEAD> line.
std::string encode_page(std::string_view sjis_page, PageEncoding encoding);

}  // namespace mirevo::writer
