/*
 * Copies UTF-8 text for a terminal, passing printable characters whole and putting U+FFFD for each
 * control or undecodable piece; ASCII is judged byte by byte, longer sequences through
 * decode_utf8.
 */
#include "text/terminal_text.h"

#include <optional>

#include "text/converter.h"

namespace mirevo::text {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool harmless_control(std::string_view text) {
    // The caller ensures text is not empty. A CR passes only when LF follows it; that LF is then
    // kept on the next pass.
    return text[0] == '\n' || text[0] == '\t' || text.starts_with("\r\n");
}

}  // namespace

std::string terminal_safe(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto first = static_cast<unsigned char>(utf8[0]);
        if (first < 0x80) {
            const bool control = (first < 0x20 && !harmless_control(utf8)) || first == 0x7F;
            out += control ? kReplacement : utf8.substr(0, 1);
            utf8.remove_prefix(1);
            continue;
        }
        const std::optional<encoding::Decoded> decoded = encoding::decode_utf8(utf8);
        // An undecodable byte advances by exactly one, so each bad byte yields one U+FFFD.
        const std::size_t length = decoded ? decoded->length : 1;
        // Code points 0x80 to 0x9F are the C1 controls, such as U+009B, written C2 9B.
        const bool c1 = decoded && decoded->code_point <= 0x9F;
        out += decoded && !c1 ? utf8.substr(0, length) : kReplacement;
        utf8.remove_prefix(length);
    }
    return out;
}

}  // namespace mirevo::text
