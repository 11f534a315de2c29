#pragma once

// JSON strings for the data the core hands to the browser edition.

#include <string>
#include <string_view>

namespace mirevo::json {

// `utf8` as a JSON string, quotes included: quotes, backslashes and control
// characters escaped, everything else as it is.
std::string quoted(std::string_view utf8);

}  // namespace mirevo::json
