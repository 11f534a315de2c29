#pragma once

#include <span>
#include <string>

#include "cli/options.h"

namespace mirevo::cli {

// What mirevo-page --help prints: the usage of each of `commands`, then every
// option of the option table with its help.
std::string help_text(std::span<const CommandSpec> commands);

}  // namespace mirevo::cli
