#pragma once

// What a page's profile (wizard_record.h) may hold: each text one line and
// within its limit, the address a web address. The command line refuses a
// profile that is not; the reader refuses a page that holds one.

#include <optional>
#include <string_view>

#include "record/wizard_record.h"

namespace mirevo {

enum class ProfileProblem {
    name_too_long,  // more than kProfileNameMax characters
    bio_too_long,   // more than kProfileBioMax characters
    url_too_long,   // more than kProfileUrlMax bytes
    line_break,     // a name or bio of more than one line
    not_web,        // an address that is not an http or https one
};

// What the wizard says of a profile it cannot write: in a text field, only
// the address can be wrong.
inline constexpr std::string_view kProfileProblemText =
    "公開先は http:// か https:// で始まるアドレスを入れてください。";

// The first problem of `profile`, or nothing when it may be written.
std::optional<ProfileProblem> profile_problem(const PageProfile& profile);

// The problem as the end of a sentence, in English, as the command line says it.
std::string_view problem_text(ProfileProblem problem);

// How many characters UTF-8 `text` holds.
std::size_t utf8_characters(std::string_view text);

}  // namespace mirevo
