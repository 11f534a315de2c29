/*
 * Supplies the one-way converters behind encoding.h, each following the Converter contract of
 * dropping consumed input and reporting why it stopped. One kind wraps iconv descriptors, kept per
 * thread and reset before each hand-out. The other kind walks the cp932 tables, using decode_utf8
 * to read UTF-8 one character at a time. converter() chooses between them. current_backend prefers
 * a thread-local override set by UseBackend; otherwise it uses iconv when a one-time probe finds
 * both directions available.
 */
#include "text/converter.h"

#ifndef MIREVO_NO_ICONV
#include <iconv.h>

#include <cerrno>
#include <string>
#endif

#include <cstring>
#include <stdexcept>

#include "text/cp932_table.h"

namespace mirevo::encoding {
namespace {

// Empty means no UseBackend is active on this thread, so current_backend falls back to probing.
thread_local std::optional<Backend> chosen_backend;

#ifndef MIREVO_NO_ICONV

// One descriptor per thread and direction, opened on first use: opening iconv
// is far dearer than a conversion of a line.
class IconvConverter final : public Converter {
public:
    // iconv_open reports failure as (iconv_t)-1, not null. The constructor throws, so no object
    // holds a failed descriptor.
    IconvConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " +
                                     to);
        }
    }
    ~IconvConverter() override { iconv_close(cd_); }
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    // Calling iconv with a null input resets the descriptor's shift state, so each hand-out starts
    // clean whatever an earlier caller left.
    IconvConverter& reset() {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return *this;
    }

    Stop convert(std::string_view& in, char* out, std::size_t room, std::size_t& written) override {
        char* in_ptr = const_cast<char*>(in.data());  // iconv's signature; it does not write
        std::size_t in_left = in.size();
        char* out_ptr = out;
        std::size_t out_left = room;
        const std::size_t done = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
        // errno is read at once, before anything else can overwrite it.
        const int error = done == static_cast<std::size_t>(-1) ? errno : 0;
        // Even on failure iconv has already converted up to the stopping point, so `written` and
        // the consumed input are updated before the error is mapped.
        written = room - out_left;
        in.remove_prefix(in.size() - in_left);
        switch (error) {
            case 0:
                return Stop::done;
            case EINVAL:
                return Stop::incomplete;
            case E2BIG:
                return Stop::no_room;
            default:
                // EILSEQ and any other errno become refused.
                return Stop::refused;
        }
    }

private:
    iconv_t cd_;
};

#endif

// The number of bytes the UTF-8 character opened by `lead` has; 0 for a
// byte that opens none.
std::size_t utf8_length(unsigned char lead) {
    // Continuation bytes 0x80–0xBF, 0xC0, 0xC1 and 0xF5 and above open no character; 0xE3, for
    // example, gives 3.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// True when `text` could be the beginning of a character cut off by its end,
// which iconv calls incomplete input rather than malformed.
bool cut_off_character(std::string_view text) {
    // Requires `text` to be non-empty; the only caller checks this in its loop. "\xE3\x81" gives
    // true (3 > 2, trail valid); "\xE3A" gives false.
    const std::size_t length = utf8_length(static_cast<unsigned char>(text[0]));
    if (length <= text.size()) return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
    }
    return true;
}

class TableToSjis final : public Converter {
public:
    // Stops before the first character that is malformed, missing from the table or too large for
    // the room left. `in` keeps that character, so the caller can substitute it and continue.
    Stop convert(std::string_view& in, char* out, std::size_t room, std::size_t& written) override {
        written = 0;
        while (!in.empty()) {
            const std::optional<Decoded> decoded = decode_utf8(in);
            // decode_utf8 also rejects overlong forms and surrogates; only a valid-looking prefix
            // cut by the end counts as incomplete.
            if (!decoded) return cut_off_character(in) ? Stop::incomplete : Stop::refused;
            const cp932::Code code = cp932::code_of(decoded->code_point);
            if (code.kind == cp932::Code::none) return Stop::refused;
            // A character iconv drops takes no room.
            const std::size_t length = code.kind == cp932::Code::two_bytes  ? 2
                                       : code.kind == cp932::Code::one_byte ? 1
                                                                            : 0;
            // written never exceeds room, so this subtraction cannot wrap.
            if (length > room - written) return Stop::no_room;
            std::memcpy(out + written, code.bytes, length);
            written += length;
            in.remove_prefix(decoded->length);
        }
        return Stop::done;
    }
};

class TableToUtf8 final : public Converter {
public:
    Stop convert(std::string_view& in, char* out, std::size_t room, std::size_t& written) override {
        written = 0;
        while (!in.empty()) {
            const auto lead = static_cast<unsigned char>(in[0]);
            char32_t cp = cp932::single_byte(lead);
            std::size_t taken = 1;
            if (cp == cp932::kNoCharacter) {
                if (!cp932::is_lead(lead)) return Stop::refused;
                // A lead byte at the very end of the input waits for its trail instead of being
                // refused.
                if (in.size() < 2) return Stop::incomplete;
                cp = cp932::double_byte(lead, static_cast<unsigned char>(in[1]));
                if (cp == cp932::kNoCharacter) return Stop::refused;
                taken = 2;
            }
            // CP932 holds only characters of the BMP.
            const std::size_t length = cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
            if (length > room - written) return Stop::no_room;
            char* at = out + written;
            if (length == 1) {
                at[0] = static_cast<char>(cp);
            } else if (length == 2) {
                at[0] = static_cast<char>(0xC0 | (cp >> 6));
                at[1] = static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                at[0] = static_cast<char>(0xE0 | (cp >> 12));
                at[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                at[2] = static_cast<char>(0x80 | (cp & 0x3F));
            }
            written += length;
            in.remove_prefix(taken);
        }
        return Stop::done;
    }
};

}  // namespace

// The table converters have no state, so function statics serve every thread. The iconv pair is
// thread_local and opened on the first call in each thread.
Converter& converter(Backend backend, Direction direction) {
    if (backend == Backend::table) {
        // Stateless, so one of each serves every thread.
        static TableToSjis to_sjis;
        static TableToUtf8 to_utf8;
        if (direction == Direction::to_sjis) return to_sjis;
        return to_utf8;
    }
#ifndef MIREVO_NO_ICONV
    // Both directions are opened together on a thread's first call, even if only one is ever used.
    // A throw leaves the object unconstructed, so the next call tries again.
    thread_local IconvConverter to_sjis("CP932", "UTF-8");
    thread_local IconvConverter to_utf8("UTF-8", "CP932");
    return direction == Direction::to_sjis ? to_sjis.reset() : to_utf8.reset();
#else
    throw std::runtime_error("built without iconv");
#endif
}

bool iconv_available() {
#ifndef MIREVO_NO_ICONV
    // The static initialiser runs once for the process and only closes the probe descriptors. A
    // failure in either direction makes iconv unavailable for both.
    static const bool available = [] {
        for (const auto& [to, from] : {std::pair{"CP932", "UTF-8"}, {"UTF-8", "CP932"}}) {
            const iconv_t cd = iconv_open(to, from);
            if (cd == reinterpret_cast<iconv_t>(-1)) return false;
            iconv_close(cd);
        }
        return true;
    }();
    return available;
#else
    return false;
#endif
}

Backend current_backend() {
    if (chosen_backend) return *chosen_backend;
    return iconv_available() ? Backend::iconv : Backend::table;
}

// Saving the previous override lets nested UseBackend objects restore correctly in reverse order.
UseBackend::UseBackend(Backend backend) : previous_(chosen_backend) {
    chosen_backend = backend;
}

UseBackend::~UseBackend() {
    chosen_backend = previous_;
}

std::optional<Decoded> decode_utf8(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    const std::size_t length = utf8_length(first);
    if (length == 0) return std::nullopt;
    if (length == 1) return Decoded{first, 1};
    // The lead byte's payload mask: length 2 gives 0x1F, length 3 gives 0x0F, length 4 gives 0x07.
    char32_t cp = first & (0x7F >> length);
    // Each length's smallest code point, used to reject overlong forms: E0 80 80 decodes to 0,
    // which is below 0x800 and is refused.
    const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    // F4 90 80 80 passes the byte checks but decodes above 0x10FFFF, so it is caught here, as are
    // ED A0–BF surrogates.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return Decoded{cp, length};
}

}  // namespace mirevo::encoding
