#pragma once

#include "cli/options.h"

namespace mirevo::cli {

// Writes the page for --set, --design, --answers and --output, or for --from
// and --output, in the edition and encoding asked, and prints its path.
int write_command(const Options& options, Console& console);

}  // namespace mirevo::cli
