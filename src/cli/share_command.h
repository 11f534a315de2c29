#pragma once

#include "cli/options.h"

namespace mirevo::cli {

// --format: the answers as text to paste into a post, from a set and answers
// or from a written page, printed or written to NAME.txt or NAME.md.
int share_command(const Options& options, Console& console);

}  // namespace mirevo::cli
