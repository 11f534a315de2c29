#include "text/encoding.h"
#include "text/kept_bytes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "text/converter.h"

namespace mirevo::encoding {
namespace {

// Characters that Japanese input methods type and that some CP932 tables lack;
// they have a CP932 twin and must not turn into references.
struct PreMapped {
    char32_t code_point;
    std::string_view sjis;
};
constexpr std::array kPreMapped{
    PreMapped{U'\u301C', "\x81\x60"},  // WAVE DASH, as FULLWIDTH TILDE
    PreMapped{U'\u2016', "\x81\x61"},  // DOUBLE VERTICAL LINE, as PARALLEL TO
    PreMapped{U'\u2212', "\x81\x7C"},  // MINUS SIGN, as FULLWIDTH HYPHEN-MINUS
    PreMapped{U'\u00A2', "\x81\x91"},  // CENT SIGN
    PreMapped{U'\u00A3', "\x81\x92"},  // POUND SIGN
    PreMapped{U'\u00AC', "\x81\xCA"},  // NOT SIGN
    PreMapped{U'\u2014', "\x81\x5C"},  // EM DASH, as HORIZONTAL BAR
};

constexpr char32_t kReplacement = U'\uFFFD';
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// What stands in the CP932 text for a character the converter refused.
std::string stand_in(char32_t cp) {
    const auto mapped =
        std::find_if(kPreMapped.begin(), kPreMapped.end(),
                     [cp](const PreMapped& entry) { return entry.code_point == cp; });
    if (mapped != kPreMapped.end()) return std::string(mapped->sjis);
    return "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";";
}

// iconv converts ahead through buffers of its own, so a stop at a character it
// refuses costs about as much as the input it was given: after a stop the
// input goes in small pieces, which grow while they convert cleanly. A piece
// holds at least one whole character.
constexpr std::size_t kFirstPiece = 64;
constexpr std::size_t kLargestPiece = 1 << 16;

// Converts the first `piece` bytes of `rest` (all of it when shorter),
// appending at most `room` bytes to `out` and dropping from `rest` what was
// converted. `out` grows only by what the piece can need, at most `per_byte`
// bytes for each byte given: growing it for the whole rest of the input at
// every stop made a text with many refused characters take quadratic time.
Stop convert_piece(Converter& converter, std::string_view& rest, std::size_t piece,
                   std::size_t per_byte, std::string& out, std::size_t room) {
    std::string_view given = rest.substr(0, piece);
    const std::size_t given_size = given.size();
    const std::size_t size = std::min(room, given_size * per_byte);
    const std::size_t start = out.size();
    out.resize(start + size);
    std::size_t written = 0;
    const Stop stop = converter.convert(given, out.data() + start, size, written);
    out.resize(start + written);
    rest.remove_prefix(given_size - given.size());
    return stop;
}

}  // namespace

Fitted to_sjis_within(std::string_view utf8, std::size_t max_bytes) {
    Fitted result;
    std::string& out = result.sjis;
    Converter& converter = encoding::converter(current_backend(), Direction::to_sjis);
    // Room for the worst case of converted text at once: growing step by step
    // costs more than the conversion.
    out.reserve(std::min(max_bytes, utf8.size() * 2));
    std::string_view rest = utf8;
    std::size_t piece = kFirstPiece;
    while (!rest.empty()) {
        const bool last_piece = piece >= rest.size();
        // No UTF-8 byte becomes more than two CP932 bytes, so only the budget
        // can make the converter run out of room.
        const Stop stop = convert_piece(converter, rest, piece, 2, out, max_bytes - out.size());
        if (stop == Stop::done) {
            piece = std::min(piece * 2, kLargestPiece);
            continue;
        }
        if (stop == Stop::no_room) {
            result.cut = true;
            break;
        }
        // A character cut by the end of the piece: the next piece holds it whole.
        if (stop == Stop::incomplete && !last_piece) continue;
        // A character CP932 lacks, or bytes that are not UTF-8.
        piece = kFirstPiece;
        const auto decoded = decode_utf8(rest);
        const std::string replacement = stand_in(decoded ? decoded->code_point : kReplacement);
        if (replacement.size() > max_bytes - out.size()) {
            result.cut = true;
            break;
        }
        out += replacement;
        rest.remove_prefix(decoded ? decoded->length : 1);
    }
    return result;
}

std::string to_sjis(std::string_view utf8) {
    return to_sjis_within(utf8, std::string::npos).sjis;
}

namespace {

// The stand-in for an undecodable byte that keeps it: U+10FE00 + the byte, in
// the private use plane that CP932 never decodes to.
constexpr char32_t kKeptByteBase = 0x10FE00;

void append_kept_byte(std::string& out, unsigned char byte) {
    const char32_t cp = kKeptByteBase + byte;
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

std::string to_utf8_with(std::string_view sjis, bool keep_bytes) {
    std::string out;
    out.reserve(sjis.size() * 3);
    Converter& converter = encoding::converter(current_backend(), Direction::to_utf8);
    std::string_view rest = sjis;
    std::size_t piece = kFirstPiece;
    while (!rest.empty()) {
        const bool last_piece = piece >= rest.size();
        // A CP932 byte never becomes more than three UTF-8 bytes.
        const Stop stop = convert_piece(converter, rest, piece, 3, out, std::string::npos);
        if (stop == Stop::done) {
            piece = std::min(piece * 2, kLargestPiece);
            continue;
        }
        // A lead byte cut from its trail byte by the end of the piece.
        if (stop == Stop::incomplete && !last_piece) continue;
        piece = kFirstPiece;
        if (keep_bytes) {
            append_kept_byte(out, static_cast<unsigned char>(rest[0]));
        } else {
            out += kReplacementUtf8;
        }
        rest.remove_prefix(1);
    }
    return out;
}

}  // namespace

std::string to_utf8(std::string_view sjis) {
    return to_utf8_with(sjis, false);
}

std::string to_utf8_keeping_bytes(std::string_view sjis) {
    return to_utf8_with(sjis, true);
}

std::string to_sjis_keeping_bytes(std::string_view utf8) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = utf8.find('\xF4'); at != std::string_view::npos;
         at = utf8.find('\xF4', at + 1)) {
        const std::optional<Decoded> decoded = decode_utf8(utf8.substr(at));
        if (!decoded || decoded->code_point < kKeptByteBase ||
            decoded->code_point > kKeptByteBase + 0xFF) {
            continue;
        }
        out += to_sjis(utf8.substr(start, at - start));
        out += static_cast<char>(decoded->code_point - kKeptByteBase);
        start = at + decoded->length;
        at = start - 1;
    }
    return out + to_sjis(utf8.substr(start));
}

}  // namespace mirevo::encoding
