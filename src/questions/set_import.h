#pragma once

// Making a set file from a question list a user copied from a web page, and
// the folder such sets go into. The list is checked for everything the set
// reader would cut or misread, so that a set that is accepted reads back whole.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "text/result.h"

namespace mirevo::questions {

inline constexpr std::size_t kImportedHeadBytes = 98;  // lines 1 and 2, as the head reading keeps
inline constexpr std::size_t kImportedQuestionBytes = 999;  // a question, its lead included

enum class ImportReason {
    wide_encoding,  // UTF-16 or UTF-32
    empty,          // no line but blank ones
    bad_line,       // a line the set reader would cut or misread, or too few or many
};

// The set file's bytes: Shift-JIS, CR LF, 102 lines. A refusal's detail is
// its message in UTF-8, naming the list's line where it is one line's fault.
using ImportResult = Result<std::string, ImportReason>;

// Turns `list` into a set file. The list is UTF-8 when it opens with a UTF-8
// byte-order mark (which is left out) or when most of its lines that are not
// plain ASCII are valid UTF-8 (on a tie, when the first is), else Shift-JIS; a
// line in the other encoding is refused, naming the first and what the rest
// of the list is in. UTF-16 and UTF-32, told by their byte-order mark or their
// NUL bytes, are refused as such. Lines end in LF or CR LF. Line 1 is the
// provider's name, line 2 the address, then 100 questions; empty lines at the
// end are left out. A question without a lead such as "007." gets its number;
// one with a lead must have the right number. "<br>" ("<br/>", "<br />", any
// case) in a question becomes the line-break escape "\r\n", which is kept as
// written too. Refused, naming the line: a line longer than the reader keeps
// (kImportedHeadBytes, kImportedQuestionBytes in Shift-JIS), an empty
// question, other than 100 questions, a wrong lead, a character Shift-JIS
// cannot hold, bytes that are neither UTF-8 nor Shift-JIS, a CR that ends no
// line, a NUL byte, and the byte 0x1A (the reader takes it for the end of the
// file).
ImportResult import_set(std::string_view list);

}  // namespace mirevo::questions
