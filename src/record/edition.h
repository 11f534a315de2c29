#pragma once

// Which page a pass writes, and the names the command line, the drafts and the
// remembered setting give it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace mirevo {

// The classic page as the wizard always wrote it (Shift-JIS, byte for byte),
// or the modern page for today's web (UTF-8).
enum class Edition : std::uint8_t { classic, modern };

// "classic" and "modern".
std::string_view edition_name(Edition edition);

// The edition of that exact name (lower case), or nothing.
std::optional<Edition> edition_named(std::string_view name);

}  // namespace mirevo
