#pragma once

// The built-in catalogue of question sets: five genres at fixed positions and
// their titles in adding order. Texts are Shift-JIS bytes, converted once from
// the UTF-8 literals; a title is also the stem of its set file's name.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirevo::questions {

struct Genre {
    std::string name;                 // Shift-JIS
    std::vector<std::string> titles;  // Shift-JIS, in adding order
};

// The five genres in position order.
std::span<const Genre> genres();

// The titles of the genre whose name equals `genre_name` byte for byte, or
// nullptr when none does.
const std::vector<std::string>* titles_of(std::string_view genre_name);

// True when `title` (Shift-JIS) is one of the twenty-three titles.
bool is_title(std::string_view title);

}  // namespace mirevo::questions
