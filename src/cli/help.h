#pragma once

#include <string_view>

namespace mirevo::cli {

// What mirevo-page --help prints: every command and option.
std::string_view help_text();

}  // namespace mirevo::cli
