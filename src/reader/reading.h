#pragma once

// What the page reader's two halves share: one reads classic pages, the
// other modern ones.

#include <string_view>

#include "reader/page_reader.h"

namespace mirevo::reader::detail {

// The first line where `page` and `written` differ, or nothing when they are
// equal; the line's text is converted from Shift-JIS when `sjis`.
std::optional<Difference> first_difference(std::string_view page, std::string_view written,
                                           bool sjis);

// `line` of a page for a message: at most a few dozen characters of UTF-8.
std::string shown_line(std::string_view line_utf8);

// How many lines `page` and `written` share, counted from their first line
// and from their last: the larger, the nearer `written` is to the page.
std::size_t shared_lines(std::string_view page, std::string_view written);

ReadResult read_classic(std::string_view bytes);
ReadResult read_modern(std::string_view bytes);
bool looks_modern(std::string_view bytes);

}  // namespace mirevo::reader::detail
