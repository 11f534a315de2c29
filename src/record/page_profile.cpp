/*
 * Checks a page profile against its limits and names the first problem found, with English text
 * for each problem. profile_problem measures the name and bio in UTF-8 characters and the address
 * in bytes, then looks for line breaks, then the address scheme; problem_text words each result.
 */
#include "record/page_profile.h"

namespace mirevo {

// Each limit is written out in problem_text, so a changed constant must change its text too.
static_assert(kProfileNameMax == 40 && kProfileBioMax == 120 && kProfileUrlMax == 1000,
              "the texts of problem_text name the limits");

namespace {

bool is_web_address(std::string_view url) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
    }
    return false;
}

}  // namespace

std::size_t utf8_characters(std::string_view text) {
    std::size_t count = 0;
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx); "é" (C3 A9) counts 1.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

std::optional<ProfileProblem> profile_problem(const PageProfile& profile) {
    if (utf8_characters(profile.name) > kProfileNameMax) return ProfileProblem::name_too_long;
    if (utf8_characters(profile.bio) > kProfileBioMax) return ProfileProblem::bio_too_long;
    if (profile.url.size() > kProfileUrlMax) return ProfileProblem::url_too_long;
    for (const std::string_view text : {profile.name, profile.bio}) {
        if (text.find_first_of("\r\n") != std::string_view::npos) return ProfileProblem::line_break;
    }
    // An empty address is allowed.
    if (!profile.url.empty() && !is_web_address(profile.url)) return ProfileProblem::not_web;
    return std::nullopt;
}

std::string_view problem_text(ProfileProblem problem) {
    switch (problem) {
        case ProfileProblem::name_too_long:
            return "the name is longer than 40 characters";
        case ProfileProblem::bio_too_long:
            return "the bio is longer than 120 characters";
        case ProfileProblem::url_too_long:
            return "the page's address is longer than 1000 bytes";
        case ProfileProblem::line_break:
            return "a name or bio is one line, without line breaks";
        case ProfileProblem::not_web:
            return "the page's address is an http:// or https:// address";
    }
    // Reached only for a value outside the enumerators: an empty text.
    return {};
}

}  // namespace mirevo
