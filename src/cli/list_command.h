#pragma once

#include "cli/options.h"

namespace mirevo::cli {

// Prints the genres with their set titles, each with the folder its file comes
// from, then the designs.
int list_command(const Options& options, Console& console);

}  // namespace mirevo::cli
