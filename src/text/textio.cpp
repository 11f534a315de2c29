/*
 * Reads set-file and page bytes from a FILE or a byte string under a per-reader byte budget, and
 * writes text the other way through TextOut. take counts every byte against the budget, next_byte
 * folds CR LF into a line end and 0x1A into the end, and read_bounded_line builds lines from
 * next_byte.
 */
#include "text/textio.h"

#include "text/sjis.h"

namespace mirevo::textio {
namespace {
constexpr int kEndOfFileMark = 0x1A;
}

int TextReader::take() {
    // One peek at the budget tells whether the source had more, so a source of exactly budget
    // bytes is not over.
    if (taken_ >= budget_) {
        over_budget_ = over_budget_ || source_has_more();
        return EOF;
    }
    int c = EOF;
    if (file_ != nullptr) {
        c = std::getc(file_);
        // getc returns EOF both at the end and on an error; only ferror tells them apart.
        failed_ = failed_ || (c == EOF && std::ferror(file_) != 0);
    } else if (taken_ < bytes_.size()) {
        c = static_cast<unsigned char>(bytes_[taken_]);
    }
    if (c != EOF) ++taken_;
    return c;
}

void TextReader::put_back(int byte) {
    if (file_ != nullptr) std::ungetc(byte, file_);
    // Undoes one take so the byte is counted once; for a byte string, taken_ alone is the read
    // position.
    --taken_;
}

bool TextReader::source_has_more() {
    if (file_ == nullptr) return taken_ < bytes_.size();
    const int c = std::getc(file_);
    if (c == EOF) {
        failed_ = failed_ || std::ferror(file_) != 0;
        return false;
    }
    std::ungetc(c, file_);
    return true;
}

int TextReader::next_byte() {
    if (at_end_) return EOF;
    const int c = take();
    // Once at_end_ is set, later calls take nothing more, so no byte after a 0x1A mark is ever
    // read.
    if (c == EOF || c == kEndOfFileMark) {
        at_end_ = true;
        return EOF;
    }
    if (c != '\r') return c;
    const int following = take();
    if (following == '\n') return '\n';
    if (following == EOF) {
        at_end_ = true;  // the lone CR is still returned
    } else {
        // A CR followed by any other byte is returned as is, and that byte is read again on the
        // next call.
        put_back(following);
    }
    return c;
}

std::optional<std::string> TextReader::read_bounded_line(std::size_t limit) {
    // keep is the most bytes returned: limit 5 keeps at most 4, and limits 0 and 1 keep none.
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
        // head grows to keep + 1 bytes at most, so a long line costs no more memory than the
        // limit.
        if (head.size() <= keep) head.push_back(static_cast<char>(c));
        ++length;
    }
    if (length == 0 && !has_end) return std::nullopt;
    // "ab\n" with limit 4 gives keep 3; 2 + 1 <= 3, so the line returns whole with its end.
    if (length + (has_end ? 1 : 0) <= keep) {
        if (has_end) head.push_back('\n');
        return head;
    }
    // Otherwise the line end is dropped; with keep + 1 bytes held, a lead byte at the cut counts
    // as two bytes and is left out.
    head.resize(sjis::boundary_at_most(head, keep));
    return head;
}

void TextOut::write(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         end = text.find('\n', start)) {
        // A CR already before the "\n" is not checked, so "\r\n" in the text goes out as CR CR LF.
        bytes_.append(text, start, end - start);
        bytes_ += "\r\n";
        start = end + 1;
    }
    bytes_.append(text, start);
}

}  // namespace mirevo::textio
