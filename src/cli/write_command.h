#pragma once

#include "cli/options.h"

namespace mirevo::cli {

// Writes the page for --set, --design, --answers and --output (--q-mat and
// --encoding optional) and prints its path.
int write_command(const Options& options);

}  // namespace mirevo::cli
