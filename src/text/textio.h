#pragma once

// Text-mode reading and writing with the byte rules of the set files and the
// page: on reading, CR LF reads as "\n", a lone LF ends a line, a lone CR is an
// ordinary byte and 0x1A ends the file; on writing, every "\n" goes out as CR LF
// and a CR stays a CR.

#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace mirevo::textio {

class TextReader final {
public:
    static constexpr std::size_t kNoBudget = std::numeric_limits<std::size_t>::max();

    // Reads from `file`, which stays owned by the caller, or from `bytes`, which
    // must outlive the reader. At most `budget` bytes are taken from the source:
    // a reader that reaches it with bytes left stops as at the end of the file
    // and says so by over_budget(), so that no source can hold it up for long.
    explicit TextReader(std::FILE* file, std::size_t budget = kNoBudget)
        : file_(file), budget_(budget) {}
    explicit TextReader(std::string_view bytes, std::size_t budget = kNoBudget)
        : bytes_(bytes), budget_(budget) {}

    // One whole line, of which the longest beginning that fits `limit` - 1 bytes
    // is returned (the line end counts as a byte when it fits; a cut falls on a
    // character boundary); the rest of the line is skipped. Returns nullopt at
    // end of file when no byte was read.
    std::optional<std::string> read_bounded_line(std::size_t limit);

    // True once a read failed for a reason other than the end of the file.
    bool failed() const { return failed_; }

    // True once the budget was used up before the end of the source.
    bool over_budget() const { return over_budget_; }

private:
    int next_byte();  // a byte, '\n' for CR LF, or EOF
    int take();       // the source's next byte, or EOF at its end or the budget
    void put_back(int byte);
    bool source_has_more();
    std::FILE* file_ = nullptr;
    std::string_view bytes_;
    std::size_t budget_;
    std::size_t taken_ = 0;
    bool at_end_ = false;
    bool failed_ = false;
    bool over_budget_ = false;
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
