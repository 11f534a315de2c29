#pragma once

// The four template families. Each writes the page from the row after the
// head's `<STYLE type="text/css">` through `</HTML>`; `colourway` is the index
// (0 to 2) in the order the family tests its design names.

#include "record/wizard_record.h"
#include "text/textio.h"
#include "writer/page_render.h"

namespace mirevo::writer {

void write_table_page(textio::TextOut& fout, const WizardRecord& record, int colourway,
                      const PreparedTexts& texts);

void write_framed_page(textio::TextOut& fout, const WizardRecord& record, int colourway,
                       const PreparedTexts& texts);

void write_star_page(textio::TextOut& fout, const WizardRecord& record, int colourway,
                     const PreparedTexts& texts);

void write_rule_page(textio::TextOut& fout, const WizardRecord& record, int colourway,
                     const PreparedTexts& texts);

}  // namespace mirevo::writer
