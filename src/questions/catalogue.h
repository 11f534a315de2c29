#pragma once

// The built-in catalogue of question sets: five genres at fixed positions and
// their titles in adding order. Texts are Shift-JIS bytes, converted once from
// the UTF-8 literals; a title is also the stem of its set file's name.

#include <cstddef>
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

// How many characters of a title a refusal shows at most: enough to recognise
// a typing slip, and a huge argument is not echoed whole.
inline constexpr std::size_t kShownTitleCharacters = 80;

// The English refusal of `title` (UTF-8, as the user gave it) as no title of the
// catalogue: "unknown set title '…'", naming at most kShownTitleCharacters of
// it, cut between characters and ended with "…" when cut. A byte that starts no
// valid UTF-8 sequence counts as one character.
std::string unknown_title_message(std::string_view title);

}  // namespace mirevo::questions
