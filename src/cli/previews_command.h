#pragma once

#include "cli/options.h"

namespace mirevo::cli {

// Writes the twelve preview pages the design screen opens into the folder
// --previews names, made when missing, and prints the folder.
int previews_command(const Options& options, Console& console);

}  // namespace mirevo::cli
