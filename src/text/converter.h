#pragma once

// The seam under encoding.cpp: one-way converters between UTF-8 and CP932
// that keep iconv's contract, so that the rules of encoding.h (references for
// characters CP932 lacks, U+FFFD for bytes that do not decode, fitting) are
// written once over either of them. glibc's iconv converts natively; the
// CP932 table (cp932_table.h) converts where iconv cannot: in a build with
// MIREVO_NO_ICONV (WebAssembly, whose C library has no CP932), or with a C
// library whose iconv lacks CP932.

#include <cstddef>
#include <optional>
#include <string_view>

namespace mirevo::encoding {

enum class Backend { iconv, table };
enum class Direction { to_sjis, to_utf8 };

// Why a conversion stopped, as iconv tells it.
enum class Stop {
    done,        // all of the input was converted
    refused,     // EILSEQ: the next character is malformed or has no place in the output
    incomplete,  // EINVAL: the input ends inside a character
    no_room,     // E2BIG: the next character does not fit the output
};

class Converter {
public:
    virtual ~Converter() = default;
    // Converts from the start of `in` into `out`, which has room for `room`
    // bytes, until it stops; drops from `in` what it converted and sets
    // `written` to the bytes it wrote.
    virtual Stop convert(std::string_view& in, char* out, std::size_t room,
                         std::size_t& written) = 0;
};

// A converter of the calling thread, in its initial state. Throws
// std::runtime_error for iconv when !iconv_available().
Converter& converter(Backend backend, Direction direction);

// True when built with iconv and its C library converts CP932.
bool iconv_available();

// The backend encoding.h's functions use on the calling thread: iconv when it
// is available, else the table, unless a UseBackend says otherwise.
Backend current_backend();

// Makes encoding.h's functions on the calling thread use `backend` while the
// object lives: the tests run them through both.
class UseBackend final {
public:
    explicit UseBackend(Backend backend);
    ~UseBackend();
    UseBackend(const UseBackend&) = delete;
    UseBackend& operator=(const UseBackend&) = delete;

private:
    std::optional<Backend> previous_;
};

struct Decoded {
    char32_t code_point;
    std::size_t length;
};

// One well-formed UTF-8 character at the start of `text` (no overlong forms,
// no surrogates, nothing above U+10FFFF).
std::optional<Decoded> decode_utf8(std::string_view text);

}  // namespace mirevo::encoding
