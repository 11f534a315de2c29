#pragma once

// The four template families. Each writes the page from the row after the
// head's `<STYLE type="text/css">` through `</HTML>`; `colourway` is the index
// (0 to 2) in the order the family tests its design names.

#include <string>
#include <string_view>

#include "app/wizard_record.h"
#include "text/textio.h"
#include "writer/page_writer.h"

namespace mirevo::writer {

void write_table_page(textio::TextOut& fout, const WizardRecord& record, int colourway,
                      const PreparedTexts& texts, std::string& font_color);

void write_framed_page(textio::TextOut& fout, const WizardRecord& record, int colourway,
                       const PreparedTexts& texts);

void write_star_page(textio::TextOut& fout, const WizardRecord& record, int colourway,
                     const PreparedTexts& texts, std::string& font_color);

void write_rule_page(textio::TextOut& fout, const WizardRecord& record, int colourway,
                     const PreparedTexts& texts);

// What the star and rule families put into the banner skeleton, in Shift-JIS.
struct BannerPieces {
    std::string_view rule_lines;       // the `.t1` border lines, one or two
    std::string_view answer_padding;   // the `.t2` padding line
    std::string_view key_colour;       // link colour and banner colour
    std::string_view question_prefix;  // opens every question line
};

void write_banner_page(textio::TextOut& fout, const WizardRecord& record,
                       const PreparedTexts& texts, const BannerPieces& pieces);

// Shared by the framed, star and rule families: one question with its answer
// box, and the provider credit that ends the page (`closing` follows the name).
void write_question_pair(textio::TextOut& fout, std::string_view prefix, std::string_view question,
                         std::string_view answer_class, std::string_view answer);
void write_credit_block(textio::TextOut& fout, const WizardRecord& record,
                        std::string_view closing);

}  // namespace mirevo::writer
