#pragma once

// Reading a written page back into its record, so that a page can be edited
// later or written again in another design or edition. A page counts as read
// only when it is proven: writing the record read from it gives back the
// page's own bytes (for a modern page of an earlier version, its title and
// items). A page changed by hand after it was written still gives its answers
// where they can be found, with the first line that differs.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/wizard_record.h"
#include "text/result.h"
#include "writer/page_encoding.h"

namespace mirevo::reader {

// No page this program writes comes near this size.
inline constexpr std::size_t kMaxPageBytes = 16 * 1024 * 1024;
// A set's title names its file, so no title the writer is given comes near.
inline constexpr std::size_t kMaxTitleBytes = 1000;

// Where a page differs from what writing its record gives.
struct Difference {
    std::size_t line = 0;  // 1-based line of the page
    std::string text;      // that line of the page, UTF-8, at most a few dozen characters
};

struct ReadPage {
    // Title, provider, questions, answers, design, edition, noindex and, for a
    // classic page in UTF-8, classic_utf8; q_no is 0. Texts are Shift-JIS, as
    // in every record.
    WizardRecord record;
    writer::PageEncoding encoding = writer::PageEncoding::shift_jis;  // modern pages: utf8
    // Set when the page was changed after it was written: its answers as
    // found, and the first line that writing them again does not give.
    std::optional<Difference> changed;
    // Questions a table design shows without their four-byte lead, and that
    // read as empty because nothing was left of them.
    std::vector<int> empty_questions;
};

enum class Reason {
    too_large,       // more than kMaxPageBytes
    not_readable,    // not a page written by this program, or changed too much to read
    newer_version,   // a modern page whose record has a format this version does not know
    unknown_design,  // the record names a design this version does not have (detail: its name)
    too_long,        // a field longer than the writer ever writes (detail: which field)
};

using ReadFailure = mirevo::Failure<Reason>;
using ReadResult = Result<ReadPage, Reason>;

ReadResult read_page(std::string_view bytes);

// The failure as the end of a sentence that names the page first ("the page
// x.html" + failure_text), in English, as the command line says it.
std::string failure_text(const ReadFailure& failure);

// The failure as the wizard shows it (UTF-8), on the desktop and in the browser.
std::string failure_message(const ReadFailure& failure);

}  // namespace mirevo::reader
