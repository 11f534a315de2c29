/*
 * Reads a page's bytes back into a record: read_page refuses input above kMaxPageBytes, drops a
 * byte-order mark, and passes the page to the modern reader when it holds the embedded record tag,
 * else to the classic one. The helpers here let both readers report where a page departs from what
 * its record writes: first_difference gives the first differing line and a shortened UTF-8 view of
 * it, and shared_lines scores how close two pages are. failure_text and failure_message turn a
 * refusal into English and Japanese text.
 */
#include "reader/page_reader.h"

#include <algorithm>

#include "reader/reading.h"
#include "text/converter.h"
#include "text/encoding.h"
#include "text/line_end.h"

namespace mirevo::reader {

namespace detail {

namespace {

using text::without_line_end;

constexpr std::size_t kShownCharacters = 60;

// Each line keeps its LF, a last line without one is kept too, and empty text gives no lines, so
// equal line lists mean equal text.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

}  // namespace

std::string shown_line(std::string_view line_utf8) {
    line_utf8 = without_line_end(line_utf8);
    std::size_t characters = 0, end = 0;
    // A byte that does not start valid UTF-8 counts as one character, so the cut never splits a
    // valid sequence; "…" is added only when something was left out.
    while (end < line_utf8.size() && characters < kShownCharacters) {
        const auto decoded = encoding::decode_utf8(line_utf8.substr(end));
        end += decoded ? decoded->length : 1;
        ++characters;
    }
    std::string shown(line_utf8.substr(0, end));
    if (end < line_utf8.size()) shown += "…";
    return shown;
}

std::optional<Difference> first_difference(std::string_view page, std::string_view written,
                                           bool sjis) {
    if (page == written) return std::nullopt;
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(page.begin(), page.end(), written.begin(), written.end()).first -
        page.begin());
    const std::size_t line_start = page.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t start = line_start == std::string_view::npos || at == 0 ? 0 : line_start + 1;
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(page.begin(), page.begin() + start, '\n'));
    std::string_view text = page.substr(start);
    text = text.substr(0, text.find('\n'));
    return Difference{line, shown_line(sjis ? encoding::to_utf8(text) : std::string(text))};
}

std::size_t shared_lines(std::string_view page, std::string_view written) {
    const std::vector<std::string_view> a = lines_of(page), b = lines_of(written);
    const std::size_t shorter = std::min(a.size(), b.size());
    std::size_t head = 0, tail = 0;
    while (head < shorter && a[head] == b[head]) ++head;
    while (tail < shorter - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
    // Example: x,y,z against x,w,z gives 1+1=2; read_classic keeps the design whose page shares
    // more lines when the first change is on the same line.
    return head + tail;
}

}  // namespace detail

ReadResult read_page(std::string_view bytes) {
    // The size is checked before anything else is done with the bytes.
    if (bytes.size() > kMaxPageBytes) return fail(Reason::too_large);
    // Compared without it on both sides, so that pages written before it was
    // added still read as proven.
    bytes = writer::without_byte_order_mark(bytes);
    return detail::looks_modern(bytes) ? detail::read_modern(bytes) : detail::read_classic(bytes);
}

// Each text starts with a space or a colon, so it reads as the end of a sentence whose subject
// comes before it.
std::string failure_text(const ReadFailure& failure) {
    switch (failure.reason) {
        case Reason::too_large:
            return " is far larger than any page this program writes";
        case Reason::newer_version:
            return " is written by a newer version of this program";
        case Reason::unknown_design:
            return ": unknown design " + failure.detail +
                   " in this page: written by a later version?";
        case Reason::too_long:
            return " holds a longer " + failure.detail + " than this program writes";
        case Reason::not_readable:
            break;
    }
    return " is not a page written by this program, or changed too much to read";
}

// not_readable, like any reason not listed, falls through to the general message after the switch.
std::string failure_message(const ReadFailure& failure) {
    switch (failure.reason) {
        case Reason::too_large:
            return "このファイルはページとしては大きすぎます。";
        case Reason::newer_version:
            return "新しい版のプログラムで書き出されたページです。この版では開けません。";
        case Reason::unknown_design:
            return "このページのデザイン「" + failure.detail +
                   "」はこの版にはありません。新しい版で書き出されたページですか？";
        case Reason::too_long:
            return "このプログラムが書き出すより長いテキストがあります（" + failure.detail + "）。";
        case Reason::not_readable:
            break;
    }
    return "このプログラムで書き出したページではないか、書き出した後に大きく変更されています。";
}

}  // namespace mirevo::reader
