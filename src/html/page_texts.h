#pragma once
// The texts a reader sees in a whole page: its title and the text of each
// element that has an id, parsed with gumbo as a browser would.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace mirevo::html {

struct ElementText {
    std::string text;      // the element's text, whitespace runs as one space, trimmed
    std::size_t line = 0;  // 1-based line of its start tag
};

struct PageTexts {
    std::string title;                         // as `text` above
    std::map<std::string, ElementText> by_id;  // the first element of each id asked for
};

// Only the ids in `ids` are looked at, so that a page of many nested
// elements costs no more than a page of few.
PageTexts page_texts(std::string_view utf8_document, const std::set<std::string>& ids);

}  // namespace mirevo::html
