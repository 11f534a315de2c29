/*
 * Walks Shift-JIS text one character at a time through char_width, which the other functions use
 * to find cut points and to reject matches that start on a trail byte. right alone counts raw
 * bytes from the end.
 */
#include "text/sjis.h"

namespace mirevo::sjis {

std::size_t char_width(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    // A lead byte as the last byte has no trail, so it counts as one byte and every walk still
    // ends exactly at text.size().
    const bool pair = is_lead_byte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size();
    return pair ? 2 : 1;
}

std::size_t boundary_at_most(std::string_view text, std::size_t max_bytes) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t next = pos + char_width(text, pos);
        // Stops before a character that would cross the limit: with "あa" (2 + 1 bytes) and
        // max_bytes 2, pos stops at 2; with max_bytes 1, it stops at 0.
        if (next > max_bytes) break;
        pos = next;
    }
    return pos;
}

std::string_view cut(std::string_view text, std::size_t max_bytes) {
    return text.substr(0, boundary_at_most(text, max_bytes));
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    // Candidates come from a plain byte search; one counts only when it starts
    // on a character boundary, found by walking the characters up to it.
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    std::size_t boundary = 0;
    for (std::size_t match = text.find(from); match != std::string_view::npos;) {
        while (boundary < match) boundary += char_width(text, boundary);
        if (boundary != match) {
            // The search resumes one byte later, and boundary already stands past this spot, so
            // the walk is not repeated.
            match = text.find(from, match + 1);
            continue;
        }
        result.append(text, copied, match - copied).append(to);
        // The search resumes behind the replaced part, so matches never overlap: in "aaa" with
        // from "aa", only the first two bytes are replaced.
        copied = boundary = match + from.size();
        match = text.find(from, copied);
    }
    result.append(text, copied);
    return result;
}

std::string_view right(std::string_view text, long n) {
    if (n <= 0) return {};
    const auto count = static_cast<std::size_t>(n);
    return count >= text.size() ? text : text.substr(text.size() - count);
}

}  // namespace mirevo::sjis
