#include "writer/page_encoding.h"

#include <stdexcept>

#include "text/encoding.h"

namespace mirevo::writer {

std::string encode_page(std::string_view sjis_page, PageEncoding encoding) {
    if (encoding == PageEncoding::shift_jis) return std::string(sjis_page);
    constexpr std::string_view kHeadLine = "<HEAD>\r\n";
    // The head rows come before any inserted text, so the first <HEAD> line
    // is the page's own.
    std::size_t at = sjis_page.find(kHeadLine);
    while (at != std::string_view::npos && at != 0 && sjis_page[at - 1] != '\n') {
        at = sjis_page.find(kHeadLine, at + 1);
    }
    if (at == std::string_view::npos) {
        throw std::invalid_argument("the page has no <HEAD> line to declare UTF-8 in");
    }
    // CR and LF are never part of a double-byte character, so converting the
    // two parts apart gives the same bytes as converting the whole page.
    const std::size_t split = at + kHeadLine.size();
    std::string page(kByteOrderMark);
    page += encoding::to_utf8(sjis_page.substr(0, split));
    page += kUtf8Declaration;
    page += "\r\n";
    page += encoding::to_utf8(sjis_page.substr(split));
    return page;
}

}  // namespace mirevo::writer
