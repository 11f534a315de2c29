#pragma once

#include "cli/options.h"

namespace mirevo::cli {

// --read PAGE: prints the page's answers in the --answers format, and on
// standard error the set, design and edition found.
int read_command(const Options& options, Console& console);

}  // namespace mirevo::cli
