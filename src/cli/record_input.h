#pragma once

// The record that writing a page and sharing its answers start from: a set
// file's questions with the answers of --answers, or a written page's own
// record (--from).

#include "cli/command_line.h"
#include "cli/options.h"
#include "record/edition.h"
#include "record/wizard_record.h"
#include "writer/page_encoding.h"

namespace mirevo::cli {

// What a page is written as: the options' choices, else the source's own
// (a page read with --from) or the defaults.
struct PageForm {
    Edition edition = Edition::classic;
    writer::PageEncoding encoding = writer::PageEncoding::shift_jis;
    bool noindex = false;
    bool skip_empty = false;
    PageProfile profile;
};

struct RecordInput {
    WizardRecord record;
    PageForm source;  // the form of the page read with --from; the defaults otherwise
};

// Whether the record needs its design: a page does, a text does not.
enum class Design { needed, optional };

// Stops (exit 2) on a missing option, an unknown title or design, a set or
// answers file that cannot be read, or a page that cannot be read; warnings
// (answers cut, an empty set) go to the console.
RecordInput record_input(const Options& options, Console& console, Design design);

}  // namespace mirevo::cli
