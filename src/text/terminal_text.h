#pragma once

// Text on its way to a terminal. A page, an answer or a file name can hold
// bytes that a terminal takes as commands (ESC starts a sequence that clears
// the screen, sets the window title or hides a link; BEL; a lone CR writes
// over a line), so such text is shown with every one of them replaced.

#include <string>
#include <string_view>

namespace mirevo::text {

// `utf8` with C0 controls other than LF and tab (a CR too, unless a LF
// follows it), DEL, C1 controls and bytes that are not UTF-8 each shown as
// U+FFFD; everything else as it is.
std::string terminal_safe(std::string_view utf8);

}  // namespace mirevo::text
