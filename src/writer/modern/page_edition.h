#pragma once

// The page in either edition: the one call that turns a record into the bytes
// of the page the user chose, for the wizard, its previews, the command line
// and the browser edition alike.

#include <string>

#include "record/wizard_record.h"
#include "text/result.h"
#include "writer/page_encoding.h"

namespace mirevo::writer {

enum class RenderReason {
    unknown_design,  // the record names none of the twelve designs
};

// The page's bytes in `edition`: the classic page (render_page) in `encoding`,
// or the modern page, which is always UTF-8 whatever `encoding` says. A record
// that names no design fails rather than give a page without its body.
Result<std::string, RenderReason> render_edition(const WizardRecord& record, Edition edition,
                                                 PageEncoding encoding);

// The encoding a record's own classic page is written in: Shift-JIS, or UTF-8
// for a classic UTF-8 page being edited.
PageEncoding record_encoding(const WizardRecord& record);

}  // namespace mirevo::writer
