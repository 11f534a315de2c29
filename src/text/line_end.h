#pragma once

// A set file's lines reach the record with their line ends; what shows the
// line's text (a screen, a page's heading, a picture) shows it without.

#include <string_view>

namespace mirevo::text {

inline std::string_view without_line_end(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

}  // namespace mirevo::text
