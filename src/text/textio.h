#pragma once

// Text-mode reading and writing with the byte rules of the set files and the
// page: on reading, CR LF reads as "\n", a lone LF ends a line, a lone CR is an
// ordinary byte and 0x1A ends the file; on writing, every "\n" goes out as CR LF
// and a CR stays a CR.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace mirevo::textio {

class TextReader final {
public:
    // Reads from `file`, which stays owned by the caller.
    explicit TextReader(std::FILE* file) : file_(file) {}

    // One whole line, of which the longest beginning that fits `limit` - 1 bytes
    // is returned (the line end counts as a byte when it fits; a cut falls on a
    // character boundary); the rest of the line is skipped. Returns nullopt at
    // end of file when no byte was read.
    std::optional<std::string> read_bounded_line(std::size_t limit);

    // True once a read failed for a reason other than the end of the file.
    bool failed() const { return failed_; }

private:
    int next_byte();  // a byte, '\n' for CR LF, or EOF
    std::FILE* file_;
    bool at_end_ = false;
    bool failed_ = false;
};

// Appends text-mode output to a byte string: each "\n" becomes CR LF.
class TextOut final {
public:
    void write(std::string_view text);
    TextOut& operator<<(std::string_view text) {
        write(text);
        return *this;
    }
    const std::string& bytes() const { return bytes_; }
    std::string take() { return std::move(bytes_); }
    void reserve(std::size_t n) { bytes_.reserve(n); }

private:
    std::string bytes_;
};

}  // namespace mirevo::textio
