#pragma once

// The modern edition of the page: the same record and design as the classic
// page, written for today's web. UTF-8, one self-contained file readable on a
// phone, every text from the record passed through the HTML sanitizer, and the
// record embedded as JSON so that the page can be opened again.

#include <optional>
#include <string>
#include <string_view>

#include "record/wizard_record.h"

namespace mirevo::writer {

// The modern page's bytes (UTF-8, LF line ends). `record.noindex` adds the
// robots meta that asks search engines to leave the page out.
std::string render_modern_page(const WizardRecord& record);

// The page in `record.edition`: render_page's page for the classic edition
// (Shift-JIS, or UTF-8 for a classic UTF-8 page being edited),
// render_modern_page's for the modern one.
std::string render_edition(const WizardRecord& record);

// "classic" and "modern", as the command line and the drafts name them.
std::string_view edition_name(Edition edition);
std::optional<Edition> edition_named(std::string_view name);

}  // namespace mirevo::writer
