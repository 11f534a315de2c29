#include "text/encoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace mirevo::encoding {
namespace {

// One pair of descriptors per thread, opened on first use: opening iconv is far
// dearer than a conversion of a line.
class Converters final {
public:
    Converters() : to_sjis_(open("CP932", "UTF-8")), to_utf8_(open("UTF-8", "CP932")) {}
    ~Converters() {
        iconv_close(to_sjis_);
        iconv_close(to_utf8_);
    }
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;

    iconv_t to_sjis() { return reset(to_sjis_); }
    iconv_t to_utf8() { return reset(to_utf8_); }

private:
    static iconv_t open(const char* to, const char* from) {
        iconv_t cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
        }
        return cd;
    }
    static iconv_t reset(iconv_t cd) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        return cd;
    }
    iconv_t to_sjis_;
    iconv_t to_utf8_;
};

Converters& converters() {
    thread_local Converters instance;
    return instance;
}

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

struct Decoded {
    char32_t code_point;
    std::size_t length;
};

// One well-formed UTF-8 character at the start of `text` (no overlong forms,
// no surrogates, nothing above U+10FFFF).
std::optional<Decoded> decode_utf8(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (first < 0x80) return Decoded{first, 1};
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2, cp = first & 0x1F, minimum = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, cp = first & 0x0F, minimum = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, cp = first & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return Decoded{cp, length};
}

// What stands in the CP932 text for a character iconv refused.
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

// Runs iconv over the first `piece` bytes of `rest` (all of it when shorter),
// appending at most `room` bytes to `out` and dropping from `rest` what was
// converted. `out` grows only by what the piece can need, at most `per_byte`
// bytes for each byte given: growing it for the whole rest of the input at
// every stop made a text with many refused characters take quadratic time.
// Returns the errno of the stop, or 0 when the whole piece was converted.
int convert_piece(iconv_t cd, std::string_view& rest, std::size_t piece, std::size_t per_byte,
                  std::string& out, std::size_t room) {
    std::size_t in_left = std::min(piece, rest.size());
    const std::size_t given = in_left;
    const std::size_t size = std::min(room, given * per_byte);
    const std::size_t start = out.size();
    out.resize(start + size);
    char* in_ptr = const_cast<char*>(rest.data());  // iconv's signature; it does not write
    char* out_ptr = out.data() + start;
    std::size_t out_left = size;
    const std::size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    const int error = done == static_cast<std::size_t>(-1) ? errno : 0;
    out.resize(start + size - out_left);
    rest.remove_prefix(given - in_left);
    return error;
}

}  // namespace

Fitted to_sjis_within(std::string_view utf8, std::size_t max_bytes) {
    Fitted result;
    std::string& out = result.sjis;
    iconv_t cd = converters().to_sjis();
    // Room for the worst case of converted text at once: growing step by step
    // costs more than the conversion.
    out.reserve(std::min(max_bytes, utf8.size() * 2));
    std::string_view rest = utf8;
    std::size_t piece = kFirstPiece;
    while (!rest.empty()) {
        const bool last_piece = piece >= rest.size();
        // No UTF-8 byte becomes more than two CP932 bytes, so only the budget
        // can make iconv run out of room.
        const int error = convert_piece(cd, rest, piece, 2, out, max_bytes - out.size());
        if (error == 0) {
            piece = std::min(piece * 2, kLargestPiece);
            continue;
        }
        if (error == E2BIG) {
            result.cut = true;
            break;
        }
        // A character cut by the end of the piece: the next piece holds it whole.
        if (error == EINVAL && !last_piece) continue;
        // EILSEQ or EINVAL: a character CP932 lacks, or bytes that are not UTF-8.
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

std::string to_utf8(std::string_view sjis) {
    std::string out;
    out.reserve(sjis.size() * 3);
    iconv_t cd = converters().to_utf8();
    std::string_view rest = sjis;
    std::size_t piece = kFirstPiece;
    while (!rest.empty()) {
        const bool last_piece = piece >= rest.size();
        // A CP932 byte never becomes more than three UTF-8 bytes.
        const int error = convert_piece(cd, rest, piece, 3, out, std::string::npos);
        if (error == 0) {
            piece = std::min(piece * 2, kLargestPiece);
            continue;
        }
        // A lead byte cut from its trail byte by the end of the piece.
        if (error == EINVAL && !last_piece) continue;
        piece = kFirstPiece;
        out += kReplacementUtf8;
        rest.remove_prefix(1);
    }
    return out;
}

}  // namespace mirevo::encoding
