#pragma once
// The texts a reader sees in a page of ours: its title and the text of each
// item, parsed with gumbo as a browser would. Each is parsed on its own, cut
// from the page at its tag, so that neither the page's size nor its nesting
// costs more than its pieces: a piece larger than any the writer makes is not
// parsed at all.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevo::html {

// No item the writer makes comes near these (a question and an answer of at
// most a thousand bytes each, every byte at its widest as HTML).
inline constexpr std::size_t kMaxPieceBytes = 64 * 1024;
inline constexpr std::size_t kMaxPieceTags = 2500;

struct ElementText {
    std::string text;      // the element's text, whitespace runs as one space, trimmed
    std::size_t line = 0;  // 1-based line of its start tag in the page
};

struct PageTexts {
    std::optional<ElementText> title;  // the first <title>
    // The element of each id asked for, in order; it ends at the first id
    // that is missing, or that starts a piece too large to parse.
    std::vector<ElementText> items;
};

// The title and, in order, the elements whose id attribute is written as
// id="ID" for each of `ids`. An element's piece runs from its tag to the tag
// of the next id, or to `last_end` (its first occurrence after the tag) for the
// last one.
PageTexts page_texts(std::string_view utf8_document, const std::vector<std::string>& ids,
                     std::string_view last_end);

}  // namespace mirevo::html
