#pragma once

// A written page read back for --read and --from: the file read within a size
// limit, the page read and proven, and a page changed by hand refused unless
// --force.

#include <string>

#include "cli/command_line.h"
#include "reader/page_reader.h"

namespace mirevo::cli {

// Reads the page in the file `name` ("-": the console's standard input). Stops (exit 2) when
// it cannot be read, is not a page of this program, or was changed by hand
// after it was written and `force` is false; with `force` such a page's
// answers are taken with a warning that names the first line that differs.
reader::ReadPage load_page(Console& console, const std::string& name, bool force);

// How messages name the edition and encoding of a page: "classic, Shift-JIS".
std::string page_form(Edition edition, writer::PageEncoding encoding);

}  // namespace mirevo::cli
