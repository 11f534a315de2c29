#include "text/textio.h"

#include "text/sjis.h"

namespace mirevo::textio {
namespace {
constexpr int kEndOfFileMark = 0x1A;
}

int TextReader::next_byte() {
    if (at_end_) return EOF;
    const auto end_here = [this] {
        at_end_ = true;
        failed_ = failed_ || std::ferror(file_) != 0;
        return EOF;
    };
    int c = std::getc(file_);
    if (c == EOF || c == kEndOfFileMark) return end_here();
    if (c != '\r') return c;
    const int following = std::getc(file_);
    if (following == '\n') return '\n';
    if (following == EOF) {
        failed_ = failed_ || std::ferror(file_) != 0;
        at_end_ = true;  // the lone CR is still returned
    } else {
        std::ungetc(following, file_);
    }
    return c;
}

std::optional<std::string> TextReader::read_bounded_line(std::size_t limit) {
    const std::size_t keep = limit > 0 ? limit - 1 : 0;
    // Hold one byte more than can be kept, so that a character straddling the
    // cut is known to be double-byte and can be left out whole.
    std::string head;
    std::size_t length = 0;  // the line's bytes, without its end
    bool has_end = false;
    for (int c = next_byte(); c != EOF; c = next_byte()) {
        if (c == '\n') {
            has_end = true;
            break;
        }
        if (head.size() <= keep) head.push_back(static_cast<char>(c));
        ++length;
    }
    if (length == 0 && !has_end) return std::nullopt;
    if (length + (has_end ? 1 : 0) <= keep) {
        if (has_end) head.push_back('\n');
        return head;
    }
    head.resize(sjis::boundary_at_most(head, keep));
    return head;
}

void TextOut::write(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         end = text.find('\n', start)) {
        bytes_.append(text, start, end - start);
        bytes_ += "\r\n";
        start = end + 1;
    }
    bytes_.append(text, start);
}

}  // namespace mirevo::textio
