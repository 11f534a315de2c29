#pragma once

// Rows of page text held as data. A row is a literal line of the page in which
// `$key$` stands for a text put in when it is written: a colour of the
// colourway or an inserted field. Rows are written in UTF-8 in the source and
// converted to Shift-JIS once; "$" is ASCII and never a byte of a double-byte
// character, so the converted rows are scanned safely. Also the rows that
// several families share.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "record/wizard_record.h"
#include "text/textio.h"

namespace mirevo::writer {

// The text that stands for `$key$`, put in byte for byte and never scanned.
struct Slot {
    std::string_view key;
    std::string_view value;
};

class RowTable final {
public:
    RowTable(std::initializer_list<std::string_view> utf8_rows);

    // Writes the rows in order through the page's text stream, so that every
    // "\n" (in rows and in slot values alike) reaches the page as CR LF.
    void write(textio::TextOut& fout, std::span<const Slot> slots = {}) const;

    // The rows joined with their slots filled, as held (no line-end conversion):
    // for pieces that go into another row table's slot.
    std::string fill(std::span<const Slot> slots = {}) const;

private:
    // The rows cut once into literal text and slot keys, neighbouring literal
    // text joined across rows, so that writing scans nothing.
    struct Segment {
        std::string text;  // Shift-JIS literal, or the key of a slot
        bool is_slot;
    };

    template <typename Sink>
    void expand(std::span<const Slot> slots, Sink&& sink) const;

    std::vector<Segment> segments_;
};

// Rows shared by the framed, star and rule families.

// Between the last answer and the provider credit.
inline constexpr std::string_view kFourBreaks = "<BR>\n<BR>\n<BR>\n<BR>\n";

// One question with its answer box below.
void write_question_pair(textio::TextOut& fout, std::string_view prefix, std::string_view question,
                         std::string_view answer_class, std::string_view answer);

// The provider credit that ends the page; `closing` follows the provider's name.
void write_credit_block(textio::TextOut& fout, const WizardRecord& record,
                        std::string_view closing);

}  // namespace mirevo::writer
