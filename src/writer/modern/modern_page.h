#pragma once

// The modern edition of the page: the same record and design as the classic
// page, written for today's web. UTF-8, one self-contained file readable on a
// phone, every text from the record passed through the HTML sanitizer, and the
// record embedded as JSON so that the page can be opened again.

#include <string>

#include "record/wizard_record.h"

namespace mirevo::writer {

// The modern page's bytes (UTF-8 opened by a byte order mark, LF line ends). `record.noindex` adds
// the robots meta that asks search engines to leave the page out.
std::string render_modern_page(const WizardRecord& record);

}  // namespace mirevo::writer
