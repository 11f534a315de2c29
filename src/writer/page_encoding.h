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

// Opens every UTF-8 page: a browser believes it above the charset a host's
// header announces, so no host can show the page as mojibake.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// `page` without a leading byte order mark (pages written before it was
// added have none).
inline std::string_view without_byte_order_mark(std::string_view page) {
    return page.starts_with(kByteOrderMark) ? page.substr(kByteOrderMark.size()) : page;
}

// `sjis_page` (as render_page gives it) in `encoding`: unchanged for
// shift_jis; for utf8 every byte converted, line ends and character
// references as they are, opened by kByteOrderMark, with kUtf8Declaration and
// CR LF as a line of its own after the <HEAD> line. Throws std::invalid_argument when a UTF-8 page
// is asked for a text that has no <HEAD> line.
std::string encode_page(std::string_view sjis_page, PageEncoding encoding);

}  // namespace mirevo::writer
