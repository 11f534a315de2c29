/*
 * Maps each Edition to its lower-case name and back through one two-entry table.
 */
#include "record/edition.h"

#include <array>
#include <utility>

namespace mirevo {

namespace {

constexpr std::array<std::pair<Edition, std::string_view>, 2> kNames{{
    {Edition::classic, "classic"},
    {Edition::modern, "modern"},
}};

}  // namespace

std::string_view edition_name(Edition edition) {
    for (const auto& [known, name] : kNames) {
        if (known == edition) return name;
    }
    // A value outside the table reads as "classic".
    return kNames[0].second;
}

std::optional<Edition> edition_named(std::string_view name) {
    for (const auto& [edition, known] : kNames) {
        if (known == name) return edition;
    }
    return std::nullopt;
}

}  // namespace mirevo
