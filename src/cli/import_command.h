#pragma once

#include "cli/options.h"

namespace mirevo::cli {

// Makes the set file of --set from the question list --import names, in the
// user's set folder (replacing one only with --force), and prints its path.
int import_command(const Options& options, Console& console);

}  // namespace mirevo::cli
